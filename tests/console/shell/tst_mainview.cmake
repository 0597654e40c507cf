# The test loads its own recording window at the console's main document path.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/mainview/mainview.qrc)
