target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts/${VYX_TEST_TARGET}")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 240)
