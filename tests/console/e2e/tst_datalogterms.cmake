# The session fixture with the desktop's accessibility service, through which
# the test reads the option boxes and the console's messages, and the
# benchmark's generator of a log history in the agent's day-file format.
find_package(Qt5 5.15 REQUIRED COMPONENTS DBus)
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AccessibleTree.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AccessibleTree.h
    ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.cpp ${PROJECT_SOURCE_DIR}/tools/bench/LogHistory.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tools/bench)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::DBus)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 300)
