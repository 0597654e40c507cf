target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxtestxvfb)
