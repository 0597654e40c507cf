# The tray icon's own catalogues Traylet_{en,ja,zh}, compiled by lrelease and
# embedded in vyxtraylettranslations as the resource collection
# "translations_Traylet" under :/translations (see initTrayletTranslations()).
set(_vyx_traylet_ts_dir ${CMAKE_CURRENT_LIST_DIR})
set(_vyx_traylet_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${_vyx_traylet_qm_dir})

set(_vyx_traylet_ts_files ${_vyx_traylet_ts_dir}/Traylet_en.ts ${_vyx_traylet_ts_dir}/Traylet_ja.ts
    ${_vyx_traylet_ts_dir}/Traylet_zh.ts)
set_source_files_properties(${_vyx_traylet_ts_files} PROPERTIES OUTPUT_LOCATION ${_vyx_traylet_qm_dir})
qt5_add_translation(_vyx_traylet_qm_files ${_vyx_traylet_ts_files})

set(_vyx_traylet_entries "")
foreach(_vyx_lang en ja zh)
    string(APPEND _vyx_traylet_entries
           "        <file alias=\"Traylet_${_vyx_lang}.qm\">${_vyx_traylet_qm_dir}/Traylet_${_vyx_lang}.qm</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${_vyx_traylet_qm_dir}/translations_Traylet.qrc
     CONTENT "<RCC>\n    <qresource prefix=\"/translations\">\n${_vyx_traylet_entries}    </qresource>\n</RCC>\n"
     @ONLY)
qt5_add_resources(_vyx_traylet_translation_sources ${_vyx_traylet_qm_dir}/translations_Traylet.qrc)
set_source_files_properties(${_vyx_traylet_translation_sources} PROPERTIES
    SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)

add_library(vyxtraylettranslations STATIC ${_vyx_traylet_ts_dir}/TrayletTranslations.cpp
    ${_vyx_traylet_ts_dir}/TrayletTranslations.h ${_vyx_traylet_translation_sources})
target_include_directories(vyxtraylettranslations PUBLIC ${_vyx_traylet_ts_dir})
target_link_libraries(vyxtraylettranslations PUBLIC Qt5::Core)
