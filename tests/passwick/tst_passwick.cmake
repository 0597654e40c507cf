add_dependencies(${VYX_TEST_TARGET} Passwick)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE PASSWICK="$<TARGET_FILE:Passwick>")
