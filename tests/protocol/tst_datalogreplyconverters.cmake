include(${CMAKE_CURRENT_LIST_DIR}/TwoTimeZones.cmake)
