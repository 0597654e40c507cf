# The session fixture with the desktop's accessibility service, the
# catalogue reader, and the console's documents and catalogues to read the
# menus, the page titles and the texts from.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.h
    ${PROJECT_SOURCE_DIR}/tests/common/CatalogueCheck.cpp
    ${PROJECT_SOURCE_DIR}/tests/common/CatalogueCheck.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    QML_DIR="${PROJECT_SOURCE_DIR}/console/qml"
    CATALOGUE_DIR="${PROJECT_SOURCE_DIR}/console/translations")
# One CTest entry per part of the walk and language, as the bridge serves
# only the first console of a run; a part is a few page groups, a minute or
# two on a busy machine, and they carry the slow label.
foreach(_vyx_part easy_to_schedule logs_to_startup settings_and_info)
    foreach(_vyx_locale en_US ja_JP zh_CN)
        string(SUBSTRING ${_vyx_locale} 0 2 _vyx_lang)
        set(_vyx_name ${VYX_TEST_TARGET}_${_vyx_part})
        if(NOT _vyx_lang STREQUAL "en")
            string(APPEND _vyx_name _${_vyx_lang})
        endif()
        add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET})
        set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 300 LABELS slow
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYX_CONSOLE_LOCALE=${_vyx_locale};VYX_MENUWALK_PART=${_vyx_part};QTEST_FUNCTION_TIMEOUT=280000")
    endforeach()
endforeach()
