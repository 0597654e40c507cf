target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    FRAMES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/frames")
