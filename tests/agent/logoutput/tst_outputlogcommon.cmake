# Summer-time changes of a real zone are part of the date arithmetic under test.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin")
