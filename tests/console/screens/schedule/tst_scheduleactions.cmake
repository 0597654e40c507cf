# The agent's local console server in-process, as for the UPS screens' actions.
include(${PROJECT_SOURCE_DIR}/tests/console/screens/tst_upsscreenactions.cmake)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/console/screens)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
