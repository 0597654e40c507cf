# With the real agent and the UPS simulator, through the end-to-end fixture.
set(E2E_DIR ${CMAKE_SOURCE_DIR}/tests/e2e)
target_sources(${VYX_TEST_TARGET} PRIVATE ${E2E_DIR}/AgentFixture.cpp ${E2E_DIR}/AgentFixture.h
    ${E2E_DIR}/ThreadSampler.cpp ${E2E_DIR}/AgentThreadsSampler.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${E2E_DIR})
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    SCENARIO_DIR="${CMAKE_SOURCE_DIR}/tools/upssim/scenarios"
    UPSLIB_DATA_DIR="${CMAKE_SOURCE_DIR}/upslib/data")
