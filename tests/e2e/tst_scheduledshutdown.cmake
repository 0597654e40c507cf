include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# Waits for real minute boundaries: up to about two and a half minutes.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400)
