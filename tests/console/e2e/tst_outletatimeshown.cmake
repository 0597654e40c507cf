# The session fixture with the desktop's accessibility service, through which
# the test reads what the shutdown parameter page shows.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
