# Three real agents on loopback addresses; a console-link client on each
# agent-search socket: frames from the server tests' fixture, records from the
# protocol library.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::Network)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol OpenSSL::SSL OpenSSL::Crypto)
# The agents' certificates come from the suite's certificate command.
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    VYX_CERTS_COMMAND="${PROJECT_SOURCE_DIR}/platform/service/vyx-certs")
