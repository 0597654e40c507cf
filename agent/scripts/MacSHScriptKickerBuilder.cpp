/*
 * Hands a local script path to an accessor that runs it with the configured shell in the agent's
 * current directory; an empty path is refused at load.
 */
#include "MacSHScriptKickerBuilder.h"

#include "MacSHScriptKickProcessAccessor.h"
#include "TerminalProgramSettings.h"

#include <QDir>

MacSHScriptKickerBuilder::MacSHScriptKickerBuilder(QObject *parent)
    : TerminalProcessBotBuilder(parent)
{
}

bool MacSHScriptKickerBuilder::loadScriptFile(const QString &path)
{
    scriptFilePath = path;
    return !path.isEmpty();
}

QSharedPointer<RemoteTerminalAccessor> MacSHScriptKickerBuilder::createAccessor()
{
    // Both values must be set before the accessor is made, which takes them in its constructor.
    setWorkingDirectory(QDir::currentPath());
    setProcessFile(TerminalProgramSettings().shellPath());
    auto *terminal =
        new MacSHScriptKickProcessAccessor(getWorkingDirectory(), getProcessFile(), scriptFilePath);
    getProcessArgs() = QStringList{QStringLiteral("-c"), scriptFilePath};
    return QSharedPointer<RemoteTerminalAccessor>(terminal);
}
