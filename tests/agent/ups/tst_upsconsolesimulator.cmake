# The UPS controller over the real UPS access library, against the UPS simulator.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE KavexUPSLib)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/core)
add_dependencies(${VYX_TEST_TARGET} upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    UPSLIB_DATA_DIR="${PROJECT_SOURCE_DIR}/upslib/data")
