include(${CMAKE_CURRENT_LIST_DIR}/FakeUtLibrary.cmake)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/core)
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/FaultyRename.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/common/GatedFsync.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
