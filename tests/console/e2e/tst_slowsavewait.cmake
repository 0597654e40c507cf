# The session fixture with the desktop's accessibility service, and the agent
# on a disk whose flushes take seconds (a preloaded fsync).
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 300)
add_dependencies(${VYX_TEST_TARGET} vyxslowfsync)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SLOW_FSYNC_LIBRARY="$<TARGET_FILE:vyxslowfsync>")
