# Real minutes under a stepped wall clock: each case is a ctest test of its
# own, so they wait side by side (the whole program, one case after another,
# would take a quarter of an hour). The longest (a run, then two minutes back
# to it) takes about four minutes, the spring ones under a minute and the
# autumn one about a minute (the clock is set just before the change), the
# others one to three, the search and the forward step half a minute or less,
# the forward step before a warning about two minutes, the day-ahead run set
# right about one.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
set(_vyx_cases
    "stepBetweenAnnounceAndRun:forward 50 s" "stepBetweenAnnounceAndRun:back 50 s"
    forwardStepOverTheAnnouncingMinute backwardStepAfterTheRun
    stallOverTheAnnouncingCheck searchAfterBackwardStep
    "summerTimeChange:spring, once at 02:00" "summerTimeChange:spring, once at 02:30"
    "summerTimeChange:spring, daily at 02:30" "summerTimeChange:spring, once at 03:00"
    "summerTimeChange:autumn, once at 02:01, started in the repeated hour"
    dayAheadStartCorrected lastRunStoredADayAhead twoQuickSteps
    forwardStepBeforeTheWarning runMadeADayAheadThenCorrected)
foreach(_vyx_case ${_vyx_cases})
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_case}")
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_suffix} COMMAND ${VYX_TEST_TARGET} "${_vyx_case}")
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_suffix} PROPERTIES TIMEOUT 600
        LABELS slow ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=540000")
endforeach()
