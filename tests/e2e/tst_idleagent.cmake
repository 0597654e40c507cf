# The idle agent measured from /proc over half a minute.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
