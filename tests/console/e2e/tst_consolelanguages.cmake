# The session fixture with the desktop's accessibility service; one CTest
# entry per language, as the bridge serves only the first console of a run.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 240
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_CONSOLE_LOCALE=zh_CN")
foreach(_vyx_locale en_US ja_JP)
    string(SUBSTRING ${_vyx_locale} 0 2 _vyx_lang)
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_lang} COMMAND ${VYX_TEST_TARGET})
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_lang} PROPERTIES TIMEOUT 240
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_CONSOLE_LOCALE=${_vyx_locale}")
endforeach()
