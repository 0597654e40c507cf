# The real agent on a slowed disk (a preloaded fsync that takes seconds), the
# UPS simulator, and a console-link client on the local socket.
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
# Every function starts agents of its own on the slowed disk, and on a disk
# that other work keeps busy each takes up to a minute or two: two entries,
# the saves beside a power failure and a start, and the changes the disk
# refuses.
add_test(NAME ${VYX_TEST_TARGET} COMMAND ${VYX_TEST_TARGET} powerFailureOnTimeWhileSettingsAreSaved
    firstSaveAfterAStartWaitsForItsOwnFile settingRefusedByTheDiskIsReadBackAsBefore)
add_test(NAME ${VYX_TEST_TARGET}_refused COMMAND ${VYX_TEST_TARGET}
    changeRefusedByTheDiskIsNotMade upsSettingRefusedByTheDiskIsPutBackOnTheUps)
set_tests_properties(${VYX_TEST_TARGET} ${VYX_TEST_TARGET}_refused PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
