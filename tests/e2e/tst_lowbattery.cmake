include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/UpsOrderDelay.h)
# Each case a ctest test of its own, so that the real waits run side by side:
# the run-down at once takes about half a minute; the urgent order of an OS
# time of 20 s, followed to the output's stop, about a minute, that of 60 s,
# judged at the call, about 40 s, and the urgent order over a running one
# about three minutes.
add_test(NAME ${VYX_TEST_TARGET}_lowBatteryShutsDownAtOnce
    COMMAND ${VYX_TEST_TARGET} lowBatteryShutsDownAtOnce)
set_tests_properties(${VYX_TEST_TARGET}_lowBatteryShutsDownAtOnce PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME ${VYX_TEST_TARGET}_os20s COMMAND ${VYX_TEST_TARGET} "outputStaysOnAfterTheCall:OS 20 s")
set_tests_properties(${VYX_TEST_TARGET}_os20s PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME ${VYX_TEST_TARGET}_os60s COMMAND ${VYX_TEST_TARGET} "outputStaysOnAfterTheCall:OS 60 s")
set_tests_properties(${VYX_TEST_TARGET}_os60s PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME ${VYX_TEST_TARGET}_runningOrder COMMAND ${VYX_TEST_TARGET} runningOrderKeepsItsStop)
set_tests_properties(${VYX_TEST_TARGET}_runningOrder PROPERTIES
    TIMEOUT 500 LABELS slow
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=450000")
