# The session fixture with the desktop's accessibility service, through which
# the test reads the event records the screen lists.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600)
# The agent prints its PDFs with the helper from its installation directory.
add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDFWRITER_PROGRAM="$<TARGET_FILE:SentrelPdfWriter>")
