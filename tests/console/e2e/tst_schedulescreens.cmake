# The session fixture with the desktop's accessibility service, through which
# the test reads what the schedule screens show.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
# Two entries, each with a session of its own: the list and the editor in
# every language, and the one-time stop typed into the editor, which waits
# for real minute boundaries (up to about three and a half minutes; on a busy
# machine that may pass Qt Test's five minutes a function).
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} weeklyScheduleIsStoredAndListed
    screensInEveryLanguage weeklyScheduleIsDeletedFromTheList)
add_test(NAME ${VYX_TEST_TARGET}_shutdown COMMAND ${VYX_TEST_TARGET}
    scheduleFromTheConsoleRunsTheShutdown)
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_shutdown PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=540000")
