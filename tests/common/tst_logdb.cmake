target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/GatedWrite.cpp)
