# The session fixture with the desktop's accessibility service, through which
# the test reads what the schedule screens show.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
# Waits for real minute boundaries once: up to about five minutes, so its
# last function may take longer than Qt Test's five minutes a function.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600 COST 1000)
set_property(TEST ${VYX_TEST_TARGET} APPEND PROPERTY ENVIRONMENT QTEST_FUNCTION_TIMEOUT=540000)
