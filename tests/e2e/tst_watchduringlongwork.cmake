# The real agent, its PDF helper and the UPS simulator, with a console-link
# client on the local socket (the records from the protocol library).
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LogHistoryFiles.h
    ${CMAKE_CURRENT_SOURCE_DIR}/DiskLoad.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDF_WRITER="$<TARGET_FILE:SentrelPdfWriter>")
# Ten agents one after the other, each with fifteen weeks of history; the
# PDF helper takes a core of its own. The rows are one test function, so
# Qt Test's per-function watchdog gets the whole run's time.
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} mainsFailureDuringOperation)
# Every row beside two writers of 256 MB files, in three entries of two to
# three minutes each on 2 busy cores: the log saves, which stage every day
# file; the system information and settings; the PDFs and searches.
set(_busydisk mainsFailureDuringOperationOnBusyDisk)
add_test(NAME ${VYX_TEST_TARGET}_busydisk_saves COMMAND ${VYX_TEST_TARGET}
    "${_busydisk}:no operation" "${_busydisk}:event-log save" "${_busydisk}:data-log save")
add_test(NAME ${VYX_TEST_TARGET}_busydisk_settings COMMAND ${VYX_TEST_TARGET}
    "${_busydisk}:system information save" "${_busydisk}:settings export"
    "${_busydisk}:encrypted settings import, agent on a terminal")
add_test(NAME ${VYX_TEST_TARGET}_busydisk_pdfsearch COMMAND ${VYX_TEST_TARGET}
    "${_busydisk}:data-log PDF" "${_busydisk}:event-log PDF"
    "${_busydisk}:event-log search over a year" "${_busydisk}:data-log search over a year")
set(_busydisk_entries ${VYX_TEST_TARGET}_busydisk_saves ${VYX_TEST_TARGET}_busydisk_settings
    ${VYX_TEST_TARGET}_busydisk_pdfsearch)
# None runs beside another test's disk writers: those would hold the
# staging rows of the first and double the load of the others.
# The tests that hold the disk writers' lock run one after another, about
# nine minutes in all. ctest starts an entry that takes two of its slots only
# when two are free at once: after the first moment, only when another such
# entry ends. So they are first in its order (COST above any entry's expected
# seconds), each one's end handing its two slots to the next: the busy-disk
# ones, then this one, then tst_watchnodisk and tst_killduringjob.
set_tests_properties(${VYX_TEST_TARGET} ${_busydisk_entries} PROPERTIES
    LABELS slow PROCESSORS 2 TIMEOUT 900 RESOURCE_LOCK vyx_disk_writers
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=900000")
set_tests_properties(${VYX_TEST_TARGET}_busydisk_settings PROPERTIES COST 3300)
set_tests_properties(${VYX_TEST_TARGET}_busydisk_saves PROPERTIES COST 3280)
set_tests_properties(${VYX_TEST_TARGET}_busydisk_pdfsearch PROPERTIES COST 3260)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES COST 3200)
