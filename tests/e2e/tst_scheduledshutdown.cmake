include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# Waits for real minute boundaries: up to about two and a half minutes. It
# is among the first started (expected-times.txt), the rest of the suite beside it.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400)
