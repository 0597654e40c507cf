# The session fixture with the desktop's accessibility service, through which
# the test reads the option boxes and the console's messages, and the
# benchmark's generator of a log history in the agent's day-file format.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.cpp ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
# Each row starts an agent of its own on its stored term, with the console
# logged on to it: a minute a row on a busy machine, so the rows go to three
# entries: the terms the console's list holds, those beyond it up to the
# agent's longest, and those outside the agent's range.
set(_vyx_function unchangedSubmitKeepsTermAndDayFiles)
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET}
    "${_vyx_function}:4 weeks" "${_vyx_function}:15 weeks, the list's last")
add_test(NAME ${VYX_TEST_TARGET}_beyondthelist COMMAND ${VYX_TEST_TARGET}
    "${_vyx_function}:16 weeks, beyond the list" "${_vyx_function}:34 weeks, the agent's longest, ja")
add_test(NAME ${VYX_TEST_TARGET}_outsidetheagent COMMAND ${VYX_TEST_TARGET}
    "${_vyx_function}:35 weeks, beyond the agent's longest" "${_vyx_function}:40 weeks, zh"
    "${_vyx_function}:0 weeks, below the shortest")
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_beyondthelist
    ${VYX_TEST_TARGET}_outsidetheagent PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
