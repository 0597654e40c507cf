# Three real agents on loopback, each with a stand-in for the console
# server's host address.
add_executable(sentrel_with_host_address ${CMAKE_CURRENT_SOURCE_DIR}/SentrelWithHostAddress.cpp)
target_link_libraries(sentrel_with_host_address PRIVATE vyxagent)
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
add_dependencies(${VYX_TEST_TARGET} sentrel_with_host_address)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/remoteagent)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::Network)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    AGENT_UNDER_TEST="$<TARGET_FILE:sentrel_with_host_address>")
# A console-link client on the agent-search socket: frames from the server
# tests' fixture, records from the protocol library.
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol OpenSSL::SSL OpenSSL::Crypto)
