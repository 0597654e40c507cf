#pragma once

#include "TerminalProcessBotBuilder.h"

enum SSHProtocolVer
{
    SSHProtocolVer1 = 1,
    SSHProtocolVer2 = 2
};

// Scripts over ssh: the ssh client with host-key checking that records a
// host seen for the first time and refuses a changed key.
class MacSSHBotBuilder : public TerminalProcessBotBuilder
{
    Q_OBJECT

public:
    explicit MacSSHBotBuilder(SSHProtocolVer version, QObject *parent = nullptr);

    QSharedPointer<RemoteTerminalAccessor> createAccessor() override;

    SSHProtocolVer protocolVersion;
};
