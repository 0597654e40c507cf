target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/FaultyRename.cpp
                                          ${CMAKE_CURRENT_SOURCE_DIR}/GatedFsync.cpp)
