# Against the real agent, with the shared end-to-end fixture.
include(${PROJECT_SOURCE_DIR}/tests/console/screens/tst_upsactionswithagent.cmake)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/console/screens)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
