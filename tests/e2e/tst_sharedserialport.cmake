# Two agents and the UPS simulator on one pseudo-terminal, about half a minute.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
