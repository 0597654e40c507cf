add_dependencies(${VYX_TEST_TARGET} Traylet)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE TRAYLET_PROGRAM="$<TARGET_FILE:Traylet>")
