# The log history of the benchmark (tools/bench) in the agent's day files,
# the desktop's accessibility service through which the test reads what the
# console's charts show, and the console's catalogues for the chart windows
# the test draws itself.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxconsoletranslations vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 300)
