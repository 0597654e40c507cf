# Fuzz targets for the decoders of outside input.
#
# Normal build: each target is linked with tests/fuzz/FuzzDriver.cpp and
# registered as the test fuzz_<name>, which feeds it every file of
# tests/fuzz/corpus/<name>/ and tests/fuzz/regressions/<name>/ once.
# With -DVYX_FUZZ=ON (a clang build, see scripts/fuzz) every target is a
# libFuzzer binary and all code is built with AddressSanitizer,
# UndefinedBehaviorSanitizer (any finding aborts) and coverage.
option(VYX_FUZZ "Build the fuzz targets as libFuzzer binaries (clang)" OFF)
set(VYX_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz)
get_filename_component(VYX_FUZZ_DIR ${VYX_FUZZ_DIR} ABSOLUTE)

if(VYX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# vyx_add_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>]): the target
# fuzz_<name> from sources that define LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize). Its seeds go in tests/fuzz/corpus/<name>/.
function(vyx_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target fuzz_${name})
    if(VYX_FUZZ)
        add_executable(${target} ${ARG_SOURCES})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${target} ${ARG_SOURCES} ${VYX_FUZZ_DIR}/FuzzDriver.cpp)
        add_test(NAME ${target} COMMAND ${target} ${VYX_FUZZ_DIR}/corpus/${name}
                 ${VYX_FUZZ_DIR}/regressions/${name})
        set_tests_properties(${target} PROPERTIES TIMEOUT 120)
        vyx_check_real_roots()
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VYX_FUZZ_TARGETS ${name})
endfunction()

# The list of targets for scripts/fuzz, written once every folder has added
# its own.
function(vyx_write_fuzz_list)
    get_property(names GLOBAL PROPERTY VYX_FUZZ_TARGETS)
    string(REPLACE ";" "\n" listing "${names}")
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${listing}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vyx_write_fuzz_list)
