# The real agent's console servers while peers squat, guess and flood from
# many addresses, users and a network namespace of the test's own (root
# only; the test skips without it). Peers run as forked children that talk
# TLS through OpenSSL.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
# Up to 32 peer processes hammer the agent: two processors, and the network
# namespace names are the test's own.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES LABELS slow PROCESSORS 2 TIMEOUT 400
    ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=390000")
