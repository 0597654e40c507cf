# The session fixture with the desktop's accessibility service, through which
# the test reads what the shutdown parameter page shows.
find_package(Qt5 5.15 REQUIRED COMPONENTS DBus)
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AccessibleTree.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AccessibleTree.h)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::DBus)
