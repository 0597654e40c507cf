include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/UpsOrderDelay.h)
# Real waits, each row a ctest test of its own so that they wait side by side:
# the countdown and the orders before the call take about 30 s (with the
# call held for an unanswered order, about 60 s); the rows judged by the
# UPS's stamped order end there, the row that watches the output go off waits
# for the repeated order's two minutes (about 2 min 50 s). The failed OS
# shutdown watches twice the order's 24 s (about 1 min 15 s).
foreach(_vyx_row "answer 1.5 s late" "answer 3 s late" "answer after the time-out" "silent at the order")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_row}")
    set(_vyx_name ${VYX_TEST_TARGET}_${_vyx_suffix})
    add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET} "outputKeepsTheOsTimeAfterTheCall:${_vyx_row}")
    set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 400 COST 800
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=350000")
endforeach()
add_test(NAME ${VYX_TEST_TARGET}_failedOsShutdown COMMAND ${VYX_TEST_TARGET} failedOsShutdownKeepsThePower)
set_tests_properties(${VYX_TEST_TARGET}_failedOsShutdown PROPERTIES TIMEOUT 300 COST 500
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
