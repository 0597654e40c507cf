# Every QML document, script and image of the console, embedded under the
# paths the documents use: qml/X/Y.qml as qrc:/qml/X/Y.qml and images/Z.png as
# qrc:/images/Z.png. An object library, so that linking it registers the
# resources without Q_INIT_RESOURCE.
set(_vyx_console_dir ${CMAKE_CURRENT_LIST_DIR}/..)
file(GLOB_RECURSE _vyx_console_resources CONFIGURE_DEPENDS
     RELATIVE ${_vyx_console_dir}
     ${_vyx_console_dir}/qml/*.qml ${_vyx_console_dir}/qml/*.js ${_vyx_console_dir}/qml/qmldir
     ${_vyx_console_dir}/images/*)
set(_vyx_console_entries "")
foreach(_vyx_file ${_vyx_console_resources})
    string(APPEND _vyx_console_entries
           "        <file alias=\"${_vyx_file}\">${_vyx_console_dir}/${_vyx_file}</file>\n")
endforeach()
set(_vyx_console_qrc ${CMAKE_CURRENT_BINARY_DIR}/console_qml.qrc)
file(CONFIGURE OUTPUT ${_vyx_console_qrc}
     CONTENT "<RCC>\n    <qresource prefix=\"/\">\n${_vyx_console_entries}    </qresource>\n</RCC>\n"
     @ONLY)
add_library(vyxconsoleqml OBJECT ${_vyx_console_qrc})
target_link_libraries(vyxconsoleqml PUBLIC Qt5::Core)
