/*
 * Fills in the directory, program and arguments of an ssh client run and hands them to a new
 * accessor.
 */
#include "MacSSHBotBuilder.h"

#include "MacSSHProcessAccessor.h"
#include "TerminalProgramSettings.h"

#include <QDir>

MacSSHBotBuilder::MacSSHBotBuilder(SSHProtocolVer version, QObject *parent)
    : TerminalProcessBotBuilder(parent), protocolVersion(version)
{
}

QSharedPointer<RemoteTerminalAccessor> MacSSHBotBuilder::createAccessor()
{
    setWorkingDirectory(QDir::currentPath());
    setProcessFile(TerminalProgramSettings().sshPath());
    // The enum's number becomes the option, so SSHProtocolVer2 gives -2.
    getProcessArgs() =
        MacSSHProcessAccessor::hostArguments(int(protocolVersion), getPort(), getHostAddress());
    return QSharedPointer<RemoteTerminalAccessor>(
        new MacSSHProcessAccessor(getWorkingDirectory(), getProcessFile(), getProcessArgs()));
}
