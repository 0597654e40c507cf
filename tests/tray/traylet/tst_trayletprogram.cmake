add_dependencies(${VYX_TEST_TARGET} Traylet)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE TRAYLET_PROGRAM="$<TARGET_FILE:Traylet>")
# A private X display that goes away under the program.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxtestxvfb)
