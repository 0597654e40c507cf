# The simulator's state machine, compiled in, driven with made-up times.
target_sources(${VYX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tools/upssim/Scenario.cpp
    ${CMAKE_SOURCE_DIR}/tools/upssim/UpsSimulator.cpp)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tools/upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE
    SCENARIO_DIR="${CMAKE_SOURCE_DIR}/tools/upssim/scenarios")
# The program itself, for what arrives on its standard input.
add_dependencies(${VYX_TEST_TARGET} upssim)
target_compile_definitions(${VYX_TEST_TARGET} PRIVATE UPSSIM_PROGRAM="$<TARGET_FILE:upssim>")
