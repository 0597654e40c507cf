# The real agent with a stand-in for the console's save requests.
add_executable(sentrel_save_driver ${CMAKE_CURRENT_SOURCE_DIR}/SentrelSaveDriver.cpp)
target_link_libraries(sentrel_save_driver PRIVATE vyxagent)
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
add_dependencies(${VYX_TEST_TARGET} sentrel_save_driver)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    AGENT_UNDER_TEST="$<TARGET_FILE:sentrel_save_driver>")
