include(${CMAKE_CURRENT_LIST_DIR}/FakeUtLibrary.cmake)
