include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
# A console-link client on the local socket for the user shutdown.
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UpsOrderDelay.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
# Real waits, each row a ctest test of its own so that they wait side by side:
# the countdown and the orders before the call take about 30 s (with the
# call held for an unanswered order, about 60 s); the rows judged by the
# UPS's stamped order end there, the row that watches the output go off waits
# for the repeated order's two minutes (about 2 min 50 s). The failed OS
# shutdown runs a second shutdown after the UPS's 20 s release and watches
# its order's 30 s (about 1 min 40 s).
foreach(_vyx_row "answer 1.5 s late" "answer 3 s late" "answer after the time-out" "silent at the order")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_row}")
    set(_vyx_name ${VYX_TEST_TARGET}_${_vyx_suffix})
    add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET} "outputKeepsTheOsTimeAfterTheCall:${_vyx_row}")
    set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 400
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=350000")
endforeach()
# A line silent from the order on: each row ends at the OS call (30 s to
# 1 min), the one that watches the output about 1 min.
foreach(_vyx_row "power failure, OS 20 s, silent for good" "power failure, OS 20 s, silent 30 s"
        "power failure, OS 58 s, silent for good" "user shutdown, OS 20 s, silent for good"
        "user shutdown, OS 58 s, silent 30 s" "low battery, OS 20 s, silent for good"
        "low battery, OS 58 s, silent 30 s")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_row}")
    set(_vyx_name ${VYX_TEST_TARGET}_silent_${_vyx_suffix})
    add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET} "silentLineLeavesTheOsItsTime:${_vyx_row}")
    set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
# The line back after the urgent order: each row waits for the order's stop
# (30 s after the call with OS 20 s, 2 min with OS 58 s): about 1 min and
# 2 min 50 s.
foreach(_vyx_row "OS 20 s, silent 15 s" "OS 58 s, silent 15 s" "OS 58 s, silent 30 s"
        "OS 20 s, silent 15 s, a fault")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _vyx_suffix "${_vyx_row}")
    set(_vyx_name ${VYX_TEST_TARGET}_lineBack_${_vyx_suffix})
    add_test(NAME ${_vyx_name} COMMAND ${VYX_TEST_TARGET}
        "lineBackAfterTheUrgentOrderShutsDownOnce:${_vyx_row}")
    set_tests_properties(${_vyx_name} PROPERTIES TIMEOUT 500
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=450000")
endforeach()
add_test(NAME ${VYX_TEST_TARGET}_failedOsShutdown COMMAND ${VYX_TEST_TARGET} failedOsShutdownKeepsThePower)
set_tests_properties(${VYX_TEST_TARGET}_failedOsShutdown PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The hung OS shutdown: the call at about 25 s, its failure 10 s later.
add_test(NAME ${VYX_TEST_TARGET}_hungOsShutdown COMMAND ${VYX_TEST_TARGET} hungOsShutdownFailsAtItsBound)
set_tests_properties(${VYX_TEST_TARGET}_hungOsShutdown PROPERTIES TIMEOUT 200
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
