# The real agent with the UPS simulator, its event log's writes held by a
# preloaded shim.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
add_dependencies(${VYX_TEST_TARGET} vyxheldwrites)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    HELD_WRITES_LIBRARY="$<TARGET_FILE:vyxheldwrites>")
