# The session fixture with the desktop's accessibility service, through which
# the test finds the pages' buttons and fields.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600)
