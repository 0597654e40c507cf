# The console's catalogues Monivo_{en,ja,zh}. Each area of the console keeps
# its own source catalogues, Monivo_<area>_<lang>.ts in this folder; lrelease
# joins those of a language into one Monivo_<lang>.qm, embedded under
# :/translations by the object library vyxconsoletranslations.
set(_vyx_console_ts_dir ${CMAKE_CURRENT_LIST_DIR})
set(_vyx_console_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${_vyx_console_qm_dir})

set(_vyx_console_qm_entries "")
set(_vyx_console_qm_files "")
foreach(_vyx_lang en ja zh)
    file(GLOB _vyx_ts CONFIGURE_DEPENDS ${_vyx_console_ts_dir}/Monivo_*_${_vyx_lang}.ts)
    if(NOT _vyx_ts)
        continue()
    endif()
    set(_vyx_qm ${_vyx_console_qm_dir}/Monivo_${_vyx_lang}.qm)
    add_custom_command(OUTPUT ${_vyx_qm}
        COMMAND Qt5::lrelease -silent ${_vyx_ts} -qm ${_vyx_qm}
        DEPENDS ${_vyx_ts} VERBATIM)
    list(APPEND _vyx_console_qm_files ${_vyx_qm})
    string(APPEND _vyx_console_qm_entries
           "        <file alias=\"Monivo_${_vyx_lang}.qm\">${_vyx_qm}</file>\n")
endforeach()

file(CONFIGURE OUTPUT ${_vyx_console_qm_dir}/translations_Monivo.qrc
     CONTENT "<RCC>\n    <qresource prefix=\"/translations\">\n${_vyx_console_qm_entries}    </qresource>\n</RCC>\n"
     @ONLY)
set_source_files_properties(${_vyx_console_qm_dir}/translations_Monivo.qrc PROPERTIES
    OBJECT_DEPENDS "${_vyx_console_qm_files}")
add_custom_target(vyxconsolecatalogues DEPENDS ${_vyx_console_qm_files})
add_library(vyxconsoletranslations OBJECT ${_vyx_console_qm_dir}/translations_Monivo.qrc)
add_dependencies(vyxconsoletranslations vyxconsolecatalogues)
target_link_libraries(vyxconsoletranslations PUBLIC Qt5::Core)
