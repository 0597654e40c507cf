# The real agent and a console-link client on its local socket, writing
# values no console screen offers.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
