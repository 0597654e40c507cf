# The shared fixture of the end-to-end tests and the programs it starts.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ThreadSampler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AgentThreadsSampler.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    SCENARIO_DIR="${CMAKE_SOURCE_DIR}/tools/upssim/scenarios"
    UPSLIB_DATA_DIR="${CMAKE_SOURCE_DIR}/upslib/data")
# Debian's libfaketime, for the tests that step the agent's wall clock.
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    FAKETIME_LIBRARY="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime/libfaketimeMT.so.1")
