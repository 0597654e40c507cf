# The session fixture with the desktop's accessibility service, through which
# the test finds the number fields and the Submit buttons and reads what the
# fields show. Three CTest entries share the table's rows, each with a logon
# of its own: the shutdown parameter pages' times, the maximum backup time,
# and the other pages with the immediate shutdown's wait.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_TYPED_ROWS=^(shutdown parameters, (power failure delay|outlet A)|easy )")
add_test(NAME ${VYX_TEST_TARGET}_maxbackup COMMAND ${VYX_TEST_TARGET})
set_tests_properties(${VYX_TEST_TARGET}_maxbackup PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_TYPED_ROWS=maximum backup time")
add_test(NAME ${VYX_TEST_TARGET}_others COMMAND ${VYX_TEST_TARGET})
set_tests_properties(${VYX_TEST_TARGET}_others PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_TYPED_ROWS=^(schedule|communication|log options|immediate shutdown)")
