# A Debian 12 root booted with systemd-nspawn, kept in the build folder; the
# console's records from the protocol library, the tray's pipes through the
# tray tests' raw peer, the UPS simulator run inside.
add_dependencies(${VYX_TEST_TARGET} upssim)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/MachineCgroup.cpp ${CMAKE_CURRENT_SOURCE_DIR}/MachineCgroup.h
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/ConsoleRecordExchange.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers
    ${PROJECT_SOURCE_DIR}/tests/e2e)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE traykeeperfixture vyxprotocol Qt5::Network
    OpenSSL::SSL OpenSSL::Crypto)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    PACKAGE_DIR="${CMAKE_CURRENT_BINARY_DIR}/deb"
    DEBIAN_ROOT_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/debian_root.sh"
    DEBIAN_ROOT_CACHE="${CMAKE_BINARY_DIR}/debian-root")
# A cold run makes the root with debootstrap (about a minute here, a few on a
# slow line); apt's installs and two boots use about two cores for a while.
# One of ctest's slots all the same: one that took two would wait for
# another such entry to end (see tst_watchduringlongwork.cmake), and its
# start right after the package's build keeps it off the stage's end.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES FIXTURES_REQUIRED vyxdeb TIMEOUT 1800
    LABELS slow RESOURCE_LOCK vyx_debian_root
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=1700000")
