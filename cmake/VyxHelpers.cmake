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

# vyx_check_real_roots(): every test of the calling folder requires the
# fixture vyx_realroots (tests/CMakeLists.txt), whose last test checks that
# the suite created nothing under the real data roots. Set when the folder's
# file is done, so it covers the tests added after the call too.
function(vyx_check_real_roots)
    get_property(scheduled DIRECTORY PROPERTY VYX_REAL_ROOTS_CHECKED)
    if(NOT scheduled)
        set_property(DIRECTORY PROPERTY VYX_REAL_ROOTS_CHECKED TRUE)
        cmake_language(DEFER CALL vyx_require_real_roots_check)
    endif()
endfunction()

function(vyx_require_real_roots_check)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED vyx_realroots)
    endforeach()
endfunction()

# vyx_add_qtests(LIBS <libs...>): one test program per tst_<name>.cpp in the
# calling folder, linked with Qt Test and <libs>. A file tst_<name>.cmake next
# to the source is included afterwards to add sources, libraries or properties
# to the target tst_<name> (the variable VYX_TEST_TARGET names it).
#
# vyx_usage_key(<var> <libs...>): names what linking <libs> brings to a
# compile: the imported packages (Qt modules, Boost) reached through their
# public links, and the public definitions of our own libraries on the way.
# Libraries with the same key compile a file with the same macros.
function(vyx_usage_key var)
    set(pending ${ARGN})
    set(seen "")
    set(key "")
    while(pending)
        list(POP_FRONT pending lib)
        if(lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        # A package found in another folder is not a target here; its name
        # alone tells it apart.
        if(lib MATCHES "::")
            list(APPEND key ${lib})
        endif()
        if(NOT TARGET ${lib})
            continue()
        endif()
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
            get_target_property(definitions ${lib} INTERFACE_COMPILE_DEFINITIONS)
            if(definitions)
                list(APPEND key ${definitions})
            endif()
        endif()
        get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
        if(links)
            # A private link of a static library reaches its users' link
            # line only; it brings them no definitions.
            list(FILTER links EXCLUDE REGEX "^\\$<LINK_ONLY:")
            list(APPEND pending ${links})
        endif()
    endwhile()
    list(SORT key)
    list(REMOVE_DUPLICATES key)
    string(MD5 digest "${key}")
    string(SUBSTRING ${digest} 0 10 digest)
    set(${var} ${digest} PARENT_SCOPE)
endfunction()

# Test programs whose libraries bring the same macros share one precompiled
# header of Qt Core and Qt Test: parsing those headers was half of each test
# file's compile time. One header per set of macros rather than per folder
# keeps a build of the suite to a few of them, each well over 100 MB with
# debug information. It is made for a folder of three or more programs and
# reused by any later folder with the same key. A program that links
# libraries of its own compiles without it.
#
# A program named in CASES_ONLY is no test as a whole: its tst_<name>.cmake
# adds a test for each of its cases (ctest then has nothing to list as not
# run for it).
function(vyx_add_qtests)
    cmake_parse_arguments(ARG "" "" "LIBS;CASES_ONLY" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    vyx_usage_key(usage_key Qt5::Test ${ARG_LIBS})
    set(pch_holder vyxtestpch_${usage_key})
    list(LENGTH tests count)
    if(NOT TARGET ${pch_holder} AND count GREATER_EQUAL 3)
        add_library(${pch_holder} OBJECT ${VYX_TEST_PCH_SOURCE})
        target_link_libraries(${pch_holder} PRIVATE Qt5::Test ${ARG_LIBS})
        target_precompile_headers(${pch_holder} PRIVATE <QtCore> <QtTest>)
        set_target_properties(${pch_holder} PROPERTIES AUTOMOC OFF)
    endif()
    if(NOT TARGET ${pch_holder})
        set(pch_holder "")
    endif()
    vyx_check_real_roots()
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
        if(NOT name IN_LIST ARG_CASES_ONLY)
            add_test(NAME ${name} COMMAND ${name})
            set_tests_properties(${name} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                TIMEOUT 300)
        endif()
        set(VYX_TEST_TARGET ${name})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
            include(${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
        endif()
        # Libraries of its own may bring other Qt modules' macros, with which
        # the folder's header would be refused at every compile.
        get_target_property(linked ${name} LINK_LIBRARIES)
        if(pch_holder AND "${linked}" STREQUAL "Qt5::Test;${ARG_LIBS}")
            target_precompile_headers(${name} REUSE_FROM ${pch_holder})
            # The moc output of most test programs is included by their own
            # file, which leaves this one empty; loading the header for it
            # cost most of a second a program.
            set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
