# Real minutes under a stepped wall clock, each case a ctest test of its own
# so that they wait side by side: the log output's first periodic step comes
# 60 s after the start; the step back over midnight takes about a minute.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
foreach(_vyx_case stepBackOfTwoDaysKeepsTheCopies stepBackOverMidnightCopiesEveryRecordOnce
        stepBackOfTwoDaysCopiesTheLaterDayWhileTheDataLogWrites)
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_case} COMMAND ${VYX_TEST_TARGET} ${_vyx_case})
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_case} PROPERTIES TIMEOUT 600
        LABELS slow ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=540000")
endforeach()
