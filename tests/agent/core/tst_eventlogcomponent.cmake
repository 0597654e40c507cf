target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/FaultyRename.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/common/GatedFsync.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/common/GatedWrite.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
