# The PDF writer's text map, compiled in: it belongs to the writer program.
find_package(Qt5 5.15 REQUIRED COMPONENTS Gui)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/agent/logoutput/pdfwriter/PdfTextMap.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/agent/logoutput/pdfwriter)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::Gui)
