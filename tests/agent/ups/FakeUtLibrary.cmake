# The scripted ut_ interface, linked in place of the UPS access library.
if(NOT TARGET vyxfakeut)
    add_library(vyxfakeut STATIC ${CMAKE_CURRENT_LIST_DIR}/FakeUtLibrary.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FakeUtLibrary.h)
    target_include_directories(vyxfakeut PUBLIC ${CMAKE_CURRENT_LIST_DIR}
        ${PROJECT_SOURCE_DIR}/upslib/include)
endif()
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxfakeut)
