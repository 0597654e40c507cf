# The agent's own local console server answers the console in-process; the
# console library itself never links the agent. Only the local server's
# sources are compiled in: the agent's TLS server has a socket class of the
# same name as the console's, and the two must not meet in one program.
set(_vyx_agent_servers ${PROJECT_SOURCE_DIR}/agent/servers)
target_sources(${VYX_TEST_TARGET} PRIVATE
    ${_vyx_agent_servers}/LocalServerControlThread.cpp ${_vyx_agent_servers}/LocalServerControlThread.h
    ${_vyx_agent_servers}/LocalServer.cpp ${_vyx_agent_servers}/LocalServer.h
    ${_vyx_agent_servers}/LocalConnectSocket.cpp ${_vyx_agent_servers}/LocalConnectSocket.h
    ${_vyx_agent_servers}/LocalListener.cpp ${_vyx_agent_servers}/LocalListener.h
    ${_vyx_agent_servers}/UIServerLog.cpp ${_vyx_agent_servers}/UIServerLog.h
    ${_vyx_agent_servers}/CredentialRedaction.cpp ${_vyx_agent_servers}/CredentialRedaction.h)
target_include_directories(${VYX_TEST_TARGET} PRIVATE ${_vyx_agent_servers})
