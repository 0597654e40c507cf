# The agent's own catalogues Sentrel_{en,ja,zh}, compiled by lrelease and
# embedded in vyxagenttranslations as the resource collection
# "translations_Sentrel" under :/translations (see initAgentTranslations()).
set(_vyx_agent_ts_dir ${CMAKE_CURRENT_LIST_DIR})
set(_vyx_agent_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${_vyx_agent_qm_dir})

set(_vyx_agent_ts_files ${_vyx_agent_ts_dir}/Sentrel_en.ts ${_vyx_agent_ts_dir}/Sentrel_ja.ts
    ${_vyx_agent_ts_dir}/Sentrel_zh.ts)
set_source_files_properties(${_vyx_agent_ts_files} PROPERTIES OUTPUT_LOCATION ${_vyx_agent_qm_dir})
qt5_add_translation(_vyx_agent_qm_files ${_vyx_agent_ts_files})

set(_vyx_agent_entries "")
foreach(_vyx_lang en ja zh)
    string(APPEND _vyx_agent_entries
           "        <file alias=\"Sentrel_${_vyx_lang}.qm\">${_vyx_agent_qm_dir}/Sentrel_${_vyx_lang}.qm</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${_vyx_agent_qm_dir}/translations_Sentrel.qrc
     CONTENT "<RCC>\n    <qresource prefix=\"/translations\">\n${_vyx_agent_entries}    </qresource>\n</RCC>\n"
     @ONLY)
qt5_add_resources(_vyx_agent_translation_sources ${_vyx_agent_qm_dir}/translations_Sentrel.qrc)
set_source_files_properties(${_vyx_agent_translation_sources} PROPERTIES
    SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)

add_library(vyxagenttranslations STATIC ${_vyx_agent_ts_dir}/AgentTranslations.cpp
    ${_vyx_agent_ts_dir}/AgentTranslations.h ${_vyx_agent_translation_sources})
target_include_directories(vyxagenttranslations PUBLIC ${_vyx_agent_ts_dir})
target_link_libraries(vyxagenttranslations PUBLIC Qt5::Core)
