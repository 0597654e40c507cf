# The demo runs the built programs as they are (--no-build).
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim vyxconsolelink Traykeeper Traylet screengrab
    democheck Monivo)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    DEMO_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/demo"
    BUILD_DIR="${CMAKE_BINARY_DIR}"
    ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts/${VYX_TEST_TARGET}")
# Six demo runs (one with the tray's window moved aside late) beside a CPU
# burner for every two cores and the rest of the suite; labelled so that a
# quick run can leave it out (ctest -LE slow). It is among the first started
# (expected-times.txt): run alone, its six or seven minutes would end the
# stage. Each complete run waits out the 25 s countdown, so the guard is 20 min.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES LABELS "slow;demo"
    TIMEOUT 1200 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=800000")
