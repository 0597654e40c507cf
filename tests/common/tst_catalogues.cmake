# Every catalogue of the tree, found again whenever a .ts file is added or
# removed, so a new screen's or program's catalogues are checked without
# touching this test. Build folders and tests are left out.
file(GLOB _vyx_top LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
set(_vyx_catalogues "")
foreach(_vyx_dir ${_vyx_top})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${_vyx_dir} OR _vyx_dir MATCHES "^(build.*|tests|\\..*)$")
        continue()
    endif()
    file(GLOB_RECURSE _vyx_found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${_vyx_dir}/*.ts)
    list(APPEND _vyx_catalogues ${_vyx_found})
endforeach()
list(SORT _vyx_catalogues)
list(JOIN _vyx_catalogues "\n" _vyx_catalogue_lines)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/catalogues.txt CONTENT "${_vyx_catalogue_lines}\n")
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/CatalogueCheck.cpp)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    CATALOGUE_LIST="${CMAKE_CURRENT_BINARY_DIR}/catalogues.txt"
    LUPDATE_PROGRAM="$<TARGET_FILE:Qt5::lupdate>")
