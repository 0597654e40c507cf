# The session fixture with the desktop's accessibility service, the
# catalogue reader, and the console's documents and catalogues to read the
# menus, the page titles and the texts from. One CTest entry per language, as
# the bridge serves only the first console of a run; each takes about a
# minute and a half, so they carry the slow label.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.h
    ${PROJECT_SOURCE_DIR}/tests/common/CatalogueCheck.cpp
    ${PROJECT_SOURCE_DIR}/tests/common/CatalogueCheck.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    QML_DIR="${PROJECT_SOURCE_DIR}/console/qml"
    CATALOGUE_DIR="${PROJECT_SOURCE_DIR}/console/translations")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 300 LABELS slow
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_CONSOLE_LOCALE=en_US;QTEST_FUNCTION_TIMEOUT=280000")
foreach(_vyx_locale ja_JP zh_CN)
    string(SUBSTRING ${_vyx_locale} 0 2 _vyx_lang)
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_lang} COMMAND ${VYX_TEST_TARGET})
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_lang} PROPERTIES TIMEOUT 300 LABELS slow
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_CONSOLE_LOCALE=${_vyx_locale};QTEST_FUNCTION_TIMEOUT=280000")
endforeach()
