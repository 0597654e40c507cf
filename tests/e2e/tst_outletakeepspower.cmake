include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# A console-link client on the local socket for the user shutdown.
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UpsOrderDelay.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
# Real waits, each case a ctest test of its own so that they wait side by
# side. The OS time of 20 s: the default 60 s countdown, the order's 30 s, and
# up to a minute and a quarter to a schedule's minute; about 100 s. The OS
# time of a minute: judged at the call after a mains failure's countdown
# (about 80 s) or at a schedule's minute (up to 1 min 30 s), and the order's
# two minutes after a user's request (about 2 min 20 s).
add_test(NAME ${VYX_TEST_TARGET}_outletAStopsAfterTheOsTime
    COMMAND ${VYX_TEST_TARGET} outletAStopsAfterTheOsTime)
set_tests_properties(${VYX_TEST_TARGET}_outletAStopsAfterTheOsTime PROPERTIES TIMEOUT 400
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
foreach(_vyx_row "mains failure" "user shutdown" "schedule with restart")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_row}")
    set(_vyx_name ${VYX_TEST_TARGET}_minuteOsTime_${_vyx_suffix})
    add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET} "outputStaysOnAfterAMinuteOsTime:${_vyx_row}")
    set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 500 LABELS slow
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=450000")
endforeach()
