# Two helper programs that talk to each other over a local socket and a pipe
# pair; the test starts both.
foreach(peer ipcpeer_serve ipcpeer_call)
    add_executable(${peer} ${CMAKE_CURRENT_SOURCE_DIR}/${peer}.cpp)
    target_link_libraries(${peer} PRIVATE vyxcommon)
    add_dependencies(${VYX_TEST_TARGET} ${peer})
endforeach()
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    IPCPEER_SERVE="$<TARGET_FILE:ipcpeer_serve>"
    IPCPEER_CALL="$<TARGET_FILE:ipcpeer_call>")
