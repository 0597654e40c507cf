include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# Waits for real minute boundaries: up to about two and a half minutes. It
# starts first in a parallel run, so the rest of the suite runs beside it.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400 COST 1000)
