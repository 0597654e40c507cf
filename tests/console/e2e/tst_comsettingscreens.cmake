# The session fixture with the desktop's accessibility service, through which
# the test reads what the communication settings pages show. Its refresh
# intervals and three languages ran past 300 s on a heavily loaded machine.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600)
