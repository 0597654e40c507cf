target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxtestxvfb)
# The same window in Japanese and Chinese.
foreach(_vyx_locale ja_JP.UTF-8 zh_CN.UTF-8)
    string(SUBSTRING ${_vyx_locale} 0 2 _vyx_lang)
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_lang} COMMAND ${VYX_TEST_TARGET})
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_lang} PROPERTIES TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_TRAYLET_LOCALE=${_vyx_locale}")
endforeach()
