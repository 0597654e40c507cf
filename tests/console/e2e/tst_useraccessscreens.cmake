# Logs on several times under Xvfb, and talks to the agent's console socket
# directly for the writes the console's disabled controls would not send.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.h)
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol OpenSSL::SSL OpenSSL::Crypto vyxaccessibletree)
# Two entries, each adding the two accounts in a session of its own: the
# refused and read-only steps, and the custom account, the log, the keys-only
# changes and the languages.
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} administratorAddsAccounts
    halfEnteredPasswordIsRefused builtInAdministratorStays readOnlyAccountSeesNoChangingControl
    readOnlyWriteIsRefused)
add_test(NAME ${VYX_TEST_TARGET}_customandlog COMMAND ${VYX_TEST_TARGET} administratorAddsAccounts
    builtInAdministratorStays customAccountSeesItsScreen accessLogListsTheAdditions
    accountsChangedWithoutAMouse screenInEveryLanguage)
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_customandlog PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
