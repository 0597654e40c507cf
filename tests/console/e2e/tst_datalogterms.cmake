# The session fixture with the desktop's accessibility service, through which
# the test reads the option boxes and the console's messages, and the
# benchmark's generator of a log history in the agent's day-file format.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.cpp ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 900)
