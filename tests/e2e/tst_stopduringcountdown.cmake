include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
