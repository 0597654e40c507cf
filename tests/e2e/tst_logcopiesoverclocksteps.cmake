# A real minute under a stepped wall clock: the log output's first periodic
# step comes 60 s after the start.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600 COST 300 LABELS slow
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=540000")
