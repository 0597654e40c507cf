#pragma once

#include "AskPassResponder.h"
#include "RemoteTerminalProcessAccessor.h"

#include <QTemporaryDir>

#include <memory>

// The ssh client as a terminal. Neither the user name nor the password goes
// on the command line, where every local user can read it: the user name is
// in an owner-only config file given with "-F", the password comes through
// the askpass helper, which fetches it from this terminal's responder over
// the askpass pipes.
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
    // Starts ssh with "-F" and a config file naming the user in front when
    // "u1" is set, and the askpass responder when "p1" is. The config file
    // then reads the user's and the system's ssh configs as ssh would. Throws
    // MacBotException when ssh does not start or the host or user is refused.
    void open(const ScriptShutdownParams &params) override;
    void close() override;

private:
    // The "-F" arguments of a config file naming the user; throws when the
    // file cannot be written.
    QStringList userConfigArguments(const QString &user);

    AskPassResponder askPassResponder;
    std::unique_ptr<QTemporaryDir> m_configDir;

protected:
    QString scriptKind() const override;
};
