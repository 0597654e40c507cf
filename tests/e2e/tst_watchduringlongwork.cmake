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
# Every row beside two writers of 1 GB files (at most 2 GB in the test's
# root), about four minutes.
add_test(NAME ${VYX_TEST_TARGET}_busydisk COMMAND ${VYX_TEST_TARGET}
    mainsFailureDuringOperationOnBusyDisk)
# Neither runs beside another test's disk writers: those would hold the
# staging rows of the first and double the load of the second.
# The tests that hold the disk writers' lock run one after another, about
# nine minutes in all. ctest starts an entry that takes two of its slots only
# when two are free at once: after the first moment, only when another such
# entry ends. So they are first in its order (COST above any entry's expected
# seconds), each one's end handing its two slots to the next: the busy-disk
# one, then this one, then tst_watchnodisk and tst_killduringjob.
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_busydisk PROPERTIES
    LABELS slow PROCESSORS 2 TIMEOUT 900 RESOURCE_LOCK vyx_disk_writers
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=900000")
set_tests_properties(${VYX_TEST_TARGET}_busydisk PROPERTIES COST 3300)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES COST 3200)
