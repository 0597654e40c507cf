# Runs every program of the build with refused and informational command lines.
set(_vyx_programs Sentrel Traykeeper Traylet Monivo Passwick Keyfell upssim vyxbench qmlshot
                  screengrab vyxconsolelink SentrelPdfWriter)
add_dependencies(${VYX_TEST_TARGET} ${_vyx_programs})
foreach(_vyx_program ${_vyx_programs})
    string(TOUPPER ${_vyx_program} _vyx_name)
    target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
        ${_vyx_name}_PROGRAM="$<TARGET_FILE:${_vyx_program}>")
endforeach()
