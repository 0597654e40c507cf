/*
 * Runs a telnet client as a script's terminal: the static helper lays out the destination
 * arguments, and open() adds the user name, starts the process and turns a failed start into an
 * exception.
 */
#include "MacTelnetProcessAccessor.h"

#include "MacBotException.h"

QStringList MacTelnetProcessAccessor::hostArguments(const QString &host, const QString &port)
{
    QStringList arguments{QStringLiteral("--"), host};
    if (!port.isEmpty())
        arguments << port;
    return arguments;
}

MacTelnetProcessAccessor::MacTelnetProcessAccessor(const QString &workingDirectory,
                                                   const QString &program,
                                                   const QStringList &arguments, QObject *parent)
    : RemoteTerminalProcessAccessor(workingDirectory, program, arguments, parent)
{
}

void MacTelnetProcessAccessor::open(const ScriptShutdownParams &params)
{
    const QString name = QStringLiteral("MacTelnetProcessAccessor");
    logOpen(name);
    // Comes before the start, because startProcess() logs its arguments and early standard error
    // is masked with these values.
    rememberSecrets(params);
    if (!startProcess(name, argumentsWithUser(params))) {
        const char *text = "TerminalBotError : Telnet client could not start.";
        qWarning("%s", text);
        throw MacBotException(text);
    }
}

QString MacTelnetProcessAccessor::scriptKind() const
{
    return QStringLiteral("telnet");
}
