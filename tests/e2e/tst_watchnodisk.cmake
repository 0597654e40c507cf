# The real agent with every path look-up and file write slowed (a preloaded
# shim that notes those of its main thread), and the UPS simulator; then the
# agent beside two writers of 1 GB files (at most 2 GB in the test's root).
# The log work under the shim, with a console-link client on the local
# socket, waits for the log output's first periodic step (a minute after the
# start) and is a test of its own.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LogHistoryFiles.h
    ${CMAKE_CURRENT_SOURCE_DIR}/PathCallTrace.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
add_dependencies(${VYX_TEST_TARGET} vyxwatchthreadfs)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxagentscripts vyxprotocol Qt5::Network
    OpenSSL::SSL OpenSSL::Crypto)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    WATCH_FS_LIBRARY="$<TARGET_FILE:vyxwatchthreadfs>")
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET}
    "mainsFailureRunsWithoutFileSystemCalls:no console"
    "mainsFailureRunsWithoutFileSystemCalls:console on the top page"
    mainsFailureOnTimeUnderDiskLoad)
# The disk slow from the UPS's connection on, while the start's log work
# still waits (about 20 s); and the event log's entries while the UPS
# library's log chatters on battery (about 20 s).
add_test(NAME ${VYX_TEST_TARGET}_fromconnection COMMAND ${VYX_TEST_TARGET}
    "mainsFailureRunsWithoutFileSystemCalls:slow from the connection on")
add_test(NAME ${VYX_TEST_TARGET}_logwork COMMAND ${VYX_TEST_TARGET}
    logWorkRunsWithoutFileSystemCalls)
add_test(NAME ${VYX_TEST_TARGET}_chatter COMMAND ${VYX_TEST_TARGET}
    eventsReachTheDiskWhileTheUpsLogChatters)
# After the other holders of the disk writers' lock, in their two slots (see
# tst_watchduringlongwork.cmake).
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 400 PROCESSORS 2
    RESOURCE_LOCK vyx_disk_writers COST 3100
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=300000")
# The others take one slot each: one that took two would start only when
# two were free at once, at the end of the stage.
set_tests_properties(${VYX_TEST_TARGET}_fromconnection ${VYX_TEST_TARGET}_chatter PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=300000")
set_tests_properties(${VYX_TEST_TARGET}_logwork PROPERTIES TIMEOUT 400
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=300000")
# The start's removals of day files on a disk slow at each write and removal,
# the UPS's events and a stop during them (about 90 s).
add_test(NAME ${VYX_TEST_TARGET}_startremovals COMMAND ${VYX_TEST_TARGET}
    startRemovalsLetTheLogsWrite)
set_tests_properties(${VYX_TEST_TARGET}_startremovals PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=300000")
