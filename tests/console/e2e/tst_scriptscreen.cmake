# The session fixture with the desktop's accessibility service, a private
# sshd and the askpass helper the agent's ssh runs need.
set(_vyx_e2e_dir ${PROJECT_SOURCE_DIR}/tests/e2e)
target_sources(${VYX_TEST_TARGET} PRIVATE ${_vyx_e2e_dir}/SshServer.cpp
    ${_vyx_e2e_dir}/SshServer.h)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxaccessibletree)
add_dependencies(${VYX_TEST_TARGET} Passwick)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE PASSWICK="$<TARGET_FILE:Passwick>")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxagentscripts)
