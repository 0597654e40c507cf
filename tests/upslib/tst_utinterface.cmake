# The ut_ functions themselves, compiled into the test beside the library's archive.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/upslib/export/KavexUPSLib.cpp)
