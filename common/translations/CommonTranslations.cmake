# The catalogues that common/ carries, compiled into vyxcommon as two resource
# collections under :/translations (programs register them with
# initCommonTranslations()):
#   translations_logResource  logResource_{en,ja,zh}.qm, the event texts
#   translations_qt           qt_{en,ja,zh}.qm, Qt's own texts
# Qt's Japanese and Chinese catalogues come from the Qt distribution (Debian's
# qttranslations5-l10n). They are meta-catalogues that load their module
# catalogues from the same directory, so those are embedded too. Qt ships no
# plain Chinese one: the simplified-Chinese one serves under the name "zh".
# The English one holds no messages and is generated.

set(_vyx_ts_dir ${CMAKE_CURRENT_SOURCE_DIR}/translations)
set(_vyx_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${_vyx_qm_dir})

if(NOT VYX_QT_TRANSLATIONS_DIR)
    get_target_property(_vyx_qmake Qt5::qmake IMPORTED_LOCATION)
    execute_process(COMMAND ${_vyx_qmake} -query QT_INSTALL_TRANSLATIONS
                    OUTPUT_VARIABLE _vyx_qt_tr_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(VYX_QT_TRANSLATIONS_DIR "${_vyx_qt_tr_dir}" CACHE PATH "Qt's own .qm catalogues")
endif()

set(_vyx_ts_files
    ${_vyx_ts_dir}/logResource_en.ts ${_vyx_ts_dir}/logResource_ja.ts
    ${_vyx_ts_dir}/logResource_zh.ts ${_vyx_ts_dir}/qt_en.ts)
set_source_files_properties(${_vyx_ts_files} PROPERTIES OUTPUT_LOCATION ${_vyx_qm_dir})
qt5_add_translation(_vyx_qm_files ${_vyx_ts_files})

set(_vyx_qt_entries "        <file alias=\"qt_en.qm\">${_vyx_qm_dir}/qt_en.qm</file>\n")
foreach(_vyx_pair "ja;ja" "zh;zh_CN")
    list(GET _vyx_pair 0 _vyx_lang)
    list(GET _vyx_pair 1 _vyx_qt_lang)
    set(_vyx_files "qt:qt_${_vyx_lang}.qm")
    foreach(_vyx_module qtbase qtscript qtmultimedia qtxmlpatterns)
        list(APPEND _vyx_files "${_vyx_module}:${_vyx_module}_${_vyx_qt_lang}.qm")
    endforeach()
    foreach(_vyx_file ${_vyx_files})
        string(REPLACE ":" ";" _vyx_file "${_vyx_file}")
        list(GET _vyx_file 0 _vyx_module)
        list(GET _vyx_file 1 _vyx_alias)
        set(_vyx_src ${VYX_QT_TRANSLATIONS_DIR}/${_vyx_module}_${_vyx_qt_lang}.qm)
        if(NOT EXISTS ${_vyx_src})
            message(FATAL_ERROR "${_vyx_src} is missing (package qttranslations5-l10n)")
        endif()
        string(APPEND _vyx_qt_entries "        <file alias=\"${_vyx_alias}\">${_vyx_src}</file>\n")
    endforeach()
endforeach()

set(_vyx_logResource_entries "")
foreach(_vyx_lang en ja zh)
    string(APPEND _vyx_logResource_entries
           "        <file alias=\"logResource_${_vyx_lang}.qm\">${_vyx_qm_dir}/logResource_${_vyx_lang}.qm</file>\n")
endforeach()

foreach(_vyx_collection qt logResource)
    file(CONFIGURE OUTPUT ${_vyx_qm_dir}/translations_${_vyx_collection}.qrc
         CONTENT "<RCC>\n    <qresource prefix=\"/translations\">\n${_vyx_${_vyx_collection}_entries}    </qresource>\n</RCC>\n"
         @ONLY)
endforeach()

qt5_add_resources(_vyx_translation_sources
    ${_vyx_qm_dir}/translations_qt.qrc ${_vyx_qm_dir}/translations_logResource.qrc)
set_source_files_properties(${_vyx_translation_sources} PROPERTIES
    SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(vyxcommon PRIVATE ${_vyx_translation_sources})
