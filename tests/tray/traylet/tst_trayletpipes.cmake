# The real Traykeeper and a second, real Traylet.
add_dependencies(${VYX_TEST_TARGET} Traylet)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE traykeeperfixture)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE TRAYLET_PROGRAM="$<TARGET_FILE:Traylet>")
