#pragma once

#include "AskPassResponder.h"
#include "RemoteTerminalProcessAccessor.h"

// The ssh client as a terminal. The password never goes on the command line
// or into the environment: ssh runs the askpass helper, which fetches it from
// this terminal's responder over the askpass pipes.
class MacSSHProcessAccessor : public RemoteTerminalProcessAccessor
{
    Q_OBJECT

public:
    // Host keys are checked; a host seen for the first time is recorded.
    static constexpr const char *HOST_KEY_OPTION = "StrictHostKeyChecking=accept-new";

    // The ssh arguments of a script: "-tt", "-1" or "-2", ["-p" port],
    // "-o" HOST_KEY_OPTION, "--", host.
    static QStringList hostArguments(int protocolVersion, const QString &port, const QString &host);
    // The askpass helper: MAC_INST_DIR() + "Passwick", fixed at first use.
    static QString askPassProgram();

    MacSSHProcessAccessor(const QString &workingDirectory, const QString &program,
                          const QStringList &arguments, QObject *parent = nullptr);
    ~MacSSHProcessAccessor() override;

public slots:
    // Starts ssh with "-l" user in front when "u1" is set and the askpass
    // responder when "p1" is. Throws MacBotException when ssh does not start
    // or the host or user is refused.
    void open(const ScriptShutdownParams &params) override;
    void close() override;

private:
    AskPassResponder askPassResponder;
};
