# The session fixture with the desktop's accessibility service, through which
# the test reads the console's message; the agent runs with the fsync shim
# of the agent's end-to-end tests, which makes its disk fail on demand.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
add_dependencies(${VYX_TEST_TARGET} vyxslowfsync)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SLOW_FSYNC_LIBRARY="$<TARGET_FILE:vyxslowfsync>")
