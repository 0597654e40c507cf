# The real agent and its PDF writer, with a console-link client on the local
# socket (the records from the protocol library).
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LogHistoryFiles.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(${VYX_TEST_TARGET} SentrelPdfWriter)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    PDF_WRITER="$<TARGET_FILE:SentrelPdfWriter>")
# The agent and its writer each take a core while the PDF is made.
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES PROCESSORS 2)
