# The idle agent measured from /proc over half a minute; the one without a
# zone file traced with strace while a console shows the top page. Each case
# is a ctest test of its own, so that they run side by side.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PathCallTrace.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
foreach(_vyx_case idleAgentWakesOnlyForTheUps noZoneFileNoPathCallOnTheMainThread)
    add_test(NAME ${VYX_TEST_TARGET}_${_vyx_case} COMMAND ${VYX_TEST_TARGET} ${_vyx_case})
    set_tests_properties(${VYX_TEST_TARGET}_${_vyx_case} PROPERTIES TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
