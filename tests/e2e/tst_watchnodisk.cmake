# The real agent with every path look-up and file write slowed (a preloaded
# shim that notes those of its main thread), and the UPS simulator; then the
# agent beside two writers of 1 GB files (at most 2 GB in the test's root).
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
add_dependencies(${VYX_TEST_TARGET} vyxwatchthreadfs)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxagentscripts)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    WATCH_FS_LIBRARY="$<TARGET_FILE:vyxwatchthreadfs>")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400 PROCESSORS 2
    RESOURCE_LOCK vyx_disk_writers
    ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=300000")
