/*
 * Prepares a telnet terminal for a script: createAccessor() stores the directory, program path and
 * arguments in the inherited builder, then makes the terminal from those same stored values.
 */
#include "MacTelnetBotBuilder.h"

#include "MacTelnetProcessAccessor.h"
#include "TerminalProgramSettings.h"

#include <QDir>

MacTelnetBotBuilder::MacTelnetBotBuilder(QObject *parent) : TerminalProcessBotBuilder(parent) {}

QSharedPointer<RemoteTerminalAccessor> MacTelnetBotBuilder::createAccessor()
{
    setWorkingDirectory(QDir::currentPath());
    setProcessFile(TerminalProgramSettings().telnetPath());
    getProcessArgs() = MacTelnetProcessAccessor::hostArguments(getHostAddress(), getPort());
    return QSharedPointer<RemoteTerminalAccessor>(
        new MacTelnetProcessAccessor(getWorkingDirectory(), getProcessFile(), getProcessArgs()));
}
