# The test reads and writes local times: run it in UTC and once more in a
# zone with summer time (a POSIX rule, so no zone database is needed).
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
add_test(NAME ${VYX_TEST_TARGET}_summertime COMMAND ${VYX_TEST_TARGET})
set_tests_properties(${VYX_TEST_TARGET}_summertime PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=CET-1CEST,M3.5.0,M10.5.0/3"
    TIMEOUT 300)
