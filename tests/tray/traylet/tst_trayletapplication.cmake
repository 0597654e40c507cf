set_property(TEST ${VYX_TEST_TARGET} APPEND PROPERTY ENVIRONMENT
             "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan-qt-offscreen.supp")
