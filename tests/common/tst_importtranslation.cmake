add_executable(translation_probe ${CMAKE_CURRENT_SOURCE_DIR}/TranslationProbe.cpp)
target_link_libraries(translation_probe PRIVATE vyxcommon)
add_dependencies(${VYX_TEST_TARGET} translation_probe)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    TRANSLATION_PROBE="$<TARGET_FILE:translation_probe>")
