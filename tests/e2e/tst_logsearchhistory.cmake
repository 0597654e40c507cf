# The real agent pages a generated history to a console-link client over its
# local socket; the records come from the protocol library.
include(${CMAKE_CURRENT_SOURCE_DIR}/AgentFixture.cmake)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxprotocol Qt5::Network)
