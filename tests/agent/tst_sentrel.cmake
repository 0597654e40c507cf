# The agent with a fake event log and script stand-in, started by the tests.
add_executable(sentrel_with_fakes ${CMAKE_CURRENT_SOURCE_DIR}/SentrelWithFakes.cpp)
target_link_libraries(sentrel_with_fakes PRIVATE vyxagent)
add_dependencies(${VYX_TEST_TARGET} sentrel_with_fakes Sentrel)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_WITH_FAKES="$<TARGET_FILE:sentrel_with_fakes>"
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>")
