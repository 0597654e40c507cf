# Saves on a disk the test holds and lets go, or whose rename fails.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/FaultyRename.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/common/GatedFsync.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
