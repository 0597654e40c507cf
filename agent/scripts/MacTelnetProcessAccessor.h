#pragma once

#include "RemoteTerminalProcessAccessor.h"

// The telnet client as a terminal. Telnet carries the user name and the
// password in the clear; that is the protocol.
class MacTelnetProcessAccessor : public RemoteTerminalProcessAccessor
{
    Q_OBJECT

public:
    // The telnet arguments of a script: "--", host, [port].
    static QStringList hostArguments(const QString &host, const QString &port);

    MacTelnetProcessAccessor(const QString &workingDirectory, const QString &program,
                             const QStringList &arguments, QObject *parent = nullptr);

public slots:
    // Starts telnet with "-l" user in front when "u1" is set. Throws
    // MacBotException when telnet does not start or the host or user is
    // refused.
    void open(const ScriptShutdownParams &params) override;

protected:
    QString scriptKind() const override;
};
