# The script component in this process on a bus of its own, its test runs
# against a private sshd through the real askpass helper.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/SshServer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SshServer.h)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxagentscripts Qt5::Network)
add_dependencies(${VYX_TEST_TARGET} Passwick)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE PASSWICK="$<TARGET_FILE:Passwick>")
