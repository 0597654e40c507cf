# The installed programs, started by unitsandbox; the console's records from
# the protocol library, its frames from the server tests' fixture.
add_dependencies(${VYX_TEST_TARGET} unitsandbox upssim)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers
    ${PROJECT_SOURCE_DIR}/tests/e2e)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL
    OpenSSL::Crypto)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    UNITSANDBOX_PROGRAM="$<TARGET_FILE:unitsandbox>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    PACKAGE_DIR="${CMAKE_CURRENT_BINARY_DIR}/deb")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES FIXTURES_REQUIRED vyxdeb)
