# The ut_ functions themselves, compiled into the test beside the library's archive.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/upslib/export/KavexUPSLib.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FakeHidBackend.h)
