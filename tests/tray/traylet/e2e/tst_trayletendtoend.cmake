set(_vyx_e2e_dir ${CMAKE_SOURCE_DIR}/tests/e2e)
target_sources(${VYX_TEST_TARGET} PRIVATE ${_vyx_e2e_dir}/AgentFixture.cpp
    ${_vyx_e2e_dir}/AgentFixture.h ${_vyx_e2e_dir}/ThreadSampler.cpp
    ${_vyx_e2e_dir}/AgentThreadsSampler.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${_vyx_e2e_dir})
add_dependencies(${VYX_TEST_TARGET} Sentrel upssim Traykeeper)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    UPSSIM_PROGRAM="$<TARGET_FILE:upssim>"
    TRAYKEEPER_PROGRAM="$<TARGET_FILE:Traykeeper>"
    SCENARIO_DIR="${CMAKE_SOURCE_DIR}/tools/upssim/scenarios"
    UPSLIB_DATA_DIR="${CMAKE_SOURCE_DIR}/upslib/data")
set_tests_properties(${VYX_TEST_TARGET} PROPERTIES TIMEOUT 120)
