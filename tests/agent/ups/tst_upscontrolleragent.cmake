# The agent program with the real UPS access library, against the UPS simulator.
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    UPSLIB_DATA_DIR="${PROJECT_SOURCE_DIR}/upslib/data")
