# The ut_ functions themselves, and the UPS simulator the tests talk to.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/upslib/export/KavexUPSLib.cpp)
add_dependencies(${VYX_TEST_TARGET} upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE UPSSIM_PATH="$<TARGET_FILE:upssim>")
target_link_libraries(${VYX_TEST_TARGET} PRIVATE util)
