# Runs the real program on keychains the openssl command makes.
add_dependencies(${VYX_TEST_TARGET} Keyfell)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE KEYFELL_PROGRAM="$<TARGET_FILE:Keyfell>")
