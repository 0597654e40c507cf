# The agent's own local console server answers the console in-process; the
# console library itself never links the agent.
target_link_libraries(${VYX_TEST_TARGET} PRIVATE vyxagentservers)
