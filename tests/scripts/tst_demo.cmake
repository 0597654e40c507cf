# The demo runs the built programs as they are (--no-build).
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim vyxconsolelink Traykeeper Traylet screengrab
    democheck Monivo)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    DEMO_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/demo"
    BUILD_DIR="${CMAKE_BINARY_DIR}"
    ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts/${VYX_TEST_TARGET}")
# Four complete demo runs (one with the tray's window moved aside late), and
# two interrupted during the power failure, each beside a CPU burner for
# every two cores and the rest of the suite; labelled so that a quick run can
# leave them out (ctest -LE slow). Two entries, one after the other (the
# lock), each among the first started (expected-times.txt): run alone, their
# six or seven minutes would end the stage. Each complete run waits out the
# 40 s countdown, about two minutes on a busy machine: 20 min for the four.
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} completeRunsOnABusyMachine)
add_test(NAME ${VYX_TEST_TARGET}_interrupted COMMAND ${VYX_TEST_TARGET}
    interruptedDuringThePowerFailure)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES LABELS "slow;demo" RESOURCE_LOCK vyx_demo
    TIMEOUT 1200 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=1100000")
set_tests_properties(${VYX_TEST_TARGET}_interrupted PROPERTIES LABELS "slow;demo"
    RESOURCE_LOCK vyx_demo TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=540000")
