# The real agent with a preloaded fsync that fails while a marker exists, and
# a console-link client on the local socket.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(${VYX_TEST_TARGET} vyxslowfsync)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SLOW_FSYNC_LIBRARY="$<TARGET_FILE:vyxslowfsync>")
