# Shared build helpers.

set(VYX_TEST_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)

# vyx_glob_sources(<var> <dir>): every .cpp/.h directly in <dir>.
function(vyx_glob_sources var dir)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# vyx_track_sources(<target> <sources...>): reruns moc when the globbed file
# list changes; otherwise a new header is not scanned until a clean build.
function(vyx_track_sources target)
    string(REPLACE ";" "\n" listing "${ARGN}")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${stamp})
        file(READ ${stamp} previous)
    endif()
    if(NOT previous STREQUAL listing)
        file(WRITE ${stamp} "${listing}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# vyx_add_qtests(LIBS <libs...>): one test program per tst_<name>.cpp in the
# calling folder, linked with Qt Test and <libs>. A file tst_<name>.cmake next
# to the source is included afterwards to add sources, libraries or properties
# to the target tst_<name> (the variable VYX_TEST_TARGET names it).
#
# A folder of three or more programs shares one precompiled header of Qt Core
# and Qt Test, built with the folder's libraries: parsing those headers was
# half of each test file's compile time. A program that links libraries of
# its own compiles without it.
function(vyx_add_qtests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    set(pch_holder "")
    list(LENGTH tests count)
    if(count GREATER_EQUAL 3)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER "${folder}" folder)
        set(pch_holder vyxtestpch_${folder})
        add_library(${pch_holder} OBJECT ${VYX_TEST_PCH_SOURCE})
        target_link_libraries(${pch_holder} PRIVATE Qt5::Test ${ARG_LIBS})
        target_precompile_headers(${pch_holder} PRIVATE <QtCore> <QtTest>)
        set_target_properties(${pch_holder} PROPERTIES AUTOMOC OFF)
    endif()
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            TIMEOUT 300)
        set(VYX_TEST_TARGET ${name})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
            include(${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
        endif()
        # Libraries of its own may bring other Qt modules' macros, with which
        # the folder's header would be refused at every compile.
        get_target_property(linked ${name} LINK_LIBRARIES)
        if(pch_holder AND "${linked}" STREQUAL "Qt5::Test;${ARG_LIBS}")
            target_precompile_headers(${name} REUSE_FROM ${pch_holder})
        endif()
    endforeach()
endfunction()
