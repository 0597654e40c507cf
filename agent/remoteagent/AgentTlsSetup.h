#pragma once

#include <QSslConfiguration>
#include <QString>

class RemoteAgentParams;

// The TLS side of every agent-to-agent link: TLS 1.2 or later with the
// library's default ciphers, this agent's certificate and key, and the
// installation's authority as the only trust, against which both ends verify
// each other. False, with *error saying which file, when one cannot be loaded.
bool agentSslConfiguration(const RemoteAgentParams &params, QSslConfiguration *configuration,
                           QString *error);
