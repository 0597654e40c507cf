add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDF_WRITER="$<TARGET_FILE:SentrelPdfWriter>")
# The pages' text as the writer laid it out before, kept beside the test.
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    VYX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
