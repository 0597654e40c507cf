# The test starts the built console itself; screenshots go under artefacts/.
add_dependencies(${VYX_TEST_TARGET} Monivo)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    MONIVO_PATH="$<TARGET_FILE:Monivo>"
    ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts/${VYX_TEST_TARGET}")
