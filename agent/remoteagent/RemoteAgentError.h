#pragma once

#include <QtGlobal>

// Result codes of the remote-agent classes; failures are never exceptions.
using RemoteAgentError = qint32;

constexpr RemoteAgentError REMOTE_AGENT_OK = 0;
constexpr RemoteAgentError REMOTE_AGENT_NO_CONNECTION = -1;
constexpr RemoteAgentError REMOTE_AGENT_RECEIVE_ERROR = -513;
constexpr RemoteAgentError REMOTE_AGENT_RECEIVE_TIMEOUT = -514;
constexpr RemoteAgentError REMOTE_AGENT_LISTEN_FAILED = -770;
constexpr RemoteAgentError REMOTE_AGENT_BIND_FAILED = -771;
constexpr RemoteAgentError REMOTE_AGENT_SERVER_STARTED = -772;
constexpr RemoteAgentError REMOTE_AGENT_UNEXPECTED_REPLY = -1025;
constexpr RemoteAgentError REMOTE_AGENT_RECEIVER_STARTED = -1281;
constexpr RemoteAgentError REMOTE_AGENT_CLIENT_DISABLED = -1537;
// A search asked for while the caller's last one, or too many, still run.
constexpr RemoteAgentError REMOTE_AGENT_SEARCH_BUSY = -1793;
