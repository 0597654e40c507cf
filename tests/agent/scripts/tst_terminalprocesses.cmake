# The askpass helper's stand-in, which the ssh stub runs through SSH_ASKPASS.
add_executable(fakeaskpass ${CMAKE_CURRENT_SOURCE_DIR}/fakeaskpass.cpp)
target_link_libraries(fakeaskpass PRIVATE vyxcommon)
add_dependencies(${VYX_TEST_TARGET} fakeaskpass)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    FAKE_ASKPASS="$<TARGET_FILE:fakeaskpass>")
