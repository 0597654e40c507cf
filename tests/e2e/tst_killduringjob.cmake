# The real agent, its PDF helper, zip and the UPS simulator, with a
# console-link client on the local socket (the records from the protocol
# library).
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LogHistoryFiles.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDF_WRITER="$<TARGET_FILE:SentrelPdfWriter>")
# One agent with fifteen weeks of history, restarted after each of eighteen
# endings, then five jobs to their end (about 75 s in all); the PDF helper
# takes a core of its own. The rows of each
# function share the agent, so Qt Test's watchdog gets the whole run's time.
# Not beside the busy-disk tests' writers: beside them, on 2 cores, its jobs'
# helpers started up to half a minute after the request and the run took
# 6 min. In the disk writers' lane, after them (see
# tst_watchduringlongwork.cmake).
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES LABELS slow PROCESSORS 2 COST 3000
    RESOURCE_LOCK vyx_disk_writers TIMEOUT 900
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=900000")
