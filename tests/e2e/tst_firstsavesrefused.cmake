# The real agent on a settings disk whose flushes fail (a preloaded fsync),
# the UPS simulator, and a console-link client on the local socket. Each case
# is a test of its own, so that they run side by side.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
find_package(OpenSSL REQUIRED)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(${VYX_TEST_TARGET} vyxslowfsync)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SLOW_FSYNC_LIBRARY="$<TARGET_FILE:vyxslowfsync>")
foreach(case firstBatteryDatesRefusedStayOffTheUps freshRootOnFullDiskLetsAdminLogOn
        freshRootKeepsTheDefaultAdminInfoAfterARefusedChange)
    add_test(NAME ${VYX_TEST_TARGET}_${case} COMMAND ${VYX_TEST_TARGET} ${case})
    set_tests_properties(${VYX_TEST_TARGET}_${case} PROPERTIES TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
