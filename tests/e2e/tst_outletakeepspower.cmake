include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# Real waits, side by side: the default 60 s countdown, the order's 24 s, and
# up to a minute and a quarter to a schedule's minute; about 100 s. It starts
# early in a parallel run.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400 COST 900)
