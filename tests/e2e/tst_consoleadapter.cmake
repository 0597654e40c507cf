# The console's own request adapter and TLS client against the real agent;
# the console library, never the agent's, is linked in.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxconsole vyxprotocol Qt5::Network)
