# The session fixture with the desktop's accessibility service, through which
# the test reads what the shutdown parameter pages show.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
# Two entries, each with a session of its own: the stored, submitted and
# refused values and the option, and the pages in every language.
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} showsTheStoredParameters
    submittedDelaysAreStoredAndReadBack refusedSubmitChangesNothing tickedOptionIsStoredAndReadBack)
add_test(NAME ${VYX_TEST_TARGET}_languages COMMAND ${VYX_TEST_TARGET} pagesInEveryLanguage)
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_languages PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
