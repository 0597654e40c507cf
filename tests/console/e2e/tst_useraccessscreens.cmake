# Logs on several times under Xvfb, and talks to the agent's console socket
# directly for the writes the console's disabled controls would not send.
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e/ConsoleRecordExchange.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ControlInk.h)
target_sources(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers/ConsoleTlsFixture.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/agent/servers)
find_package(OpenSSL REQUIRED)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol OpenSSL::SSL OpenSSL::Crypto vyxaccessibletree)
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 600)
