# The session fixture with the desktop's accessibility service, the agent's
# day-file history and its PDF writer behind a stand-in that holds it.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 300)
add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDFWRITER_PROGRAM="$<TARGET_FILE:SentrelPdfWriter>")
