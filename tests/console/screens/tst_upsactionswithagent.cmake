# The screens' actions against the real agent and the UPS simulator: the
# shared end-to-end fixture, and the console library only.
set(_vyx_e2e ${PROJECT_SOURCE_DIR}/tests/e2e)
target_sources(${VYX_TEST_TARGET} PRIVATE ${_vyx_e2e}/AgentFixture.cpp ${_vyx_e2e}/AgentFixture.h
    ${_vyx_e2e}/ThreadSampler.cpp ${_vyx_e2e}/AgentThreadsSampler.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${_vyx_e2e})
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tools/upssim/scenarios"
    UPSLIB_DATA_DIR="${PROJECT_SOURCE_DIR}/upslib/data")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 120)
