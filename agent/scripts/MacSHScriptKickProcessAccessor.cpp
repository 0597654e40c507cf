/*
 * Runs a script as a shell child and lends the file an execute bit for that time. open() gets a
 * checked descriptor, notes the mode and changes it through that descriptor, then starts the
 * shell; rollbackAccessMode() undoes the change on close, on a failed start, on a new open and on
 * destruction. While m_scriptFd is not negative, a mode is waiting to be put back.
 */
#include "MacSHScriptKickProcessAccessor.h"

#include "MacBotException.h"
#include "ScriptFileGuard.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first word after the command text becomes $0, so a path such as "my job;1.sh" stays one
// word. exec replaces the shell, so the exit code is the script's own.
QStringList shellArguments(const QString &scriptPath)
{
    return {QStringLiteral("-c"), QStringLiteral("exec \"$0\""), scriptPath};
}
} // namespace

MacSHScriptKickProcessAccessor::MacSHScriptKickProcessAccessor(const QString &workingDirectory,
                                                               const QString &program,
                                                               const QString &scriptPath,
                                                               QObject *parent)
    : RemoteTerminalProcessAccessor(workingDirectory, program, shellArguments(scriptPath), parent),
      scriptFilePath(scriptPath.toUtf8())
{
}

MacSHScriptKickProcessAccessor::~MacSHScriptKickProcessAccessor()
{
    rollbackAccessMode();
}

void MacSHScriptKickProcessAccessor::open(const ScriptShutdownParams &params)
{
    const QString name = QStringLiteral("MacSHScriptKickProcessAccessor");
    logOpen(name);
    rememberSecrets(params);
    // A second open() would otherwise overwrite the descriptor and the saved mode.
    rollbackAccessMode();

    QString why;
    const int fd = ScriptFileGuard::openChecked(QString::fromUtf8(scriptFilePath), &why);
    if (fd < 0) {
        qWarning("%s : script refused (%s)", qUtf8Printable(name), qUtf8Printable(why));
        throw MacBotException("Invalid Setting Parameter");
    }
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        m_scriptFd = fd;
        // Mode 0644 is saved as it is and becomes 0744 for the run.
        accessMode = quint16(st.st_mode & 07777);
        if ((st.st_mode & S_IXUSR) == 0)
            ::fchmod(fd, (st.st_mode & 07777) | S_IXUSR);
    } else {
        ::close(fd);
    }

    if (!startProcess(name, processArgs)) {
        rollbackAccessMode();
        const char *text = "TerminalBotError : Shell could not start.";
        qWarning("%s", text);
        throw MacBotException(text);
    }
}

void MacSHScriptKickProcessAccessor::close()
{
    rollbackAccessMode();
    RemoteTerminalProcessAccessor::close();
}

int MacSHScriptKickProcessAccessor::rollbackAccessMode()
{
    if (m_scriptFd < 0)
        return 0;
    const int result = ::fchmod(m_scriptFd, accessMode);
    ::close(m_scriptFd);
    m_scriptFd = -1;
    accessMode = 0;
    return result;
}

QString MacSHScriptKickProcessAccessor::endFailure(int exitCode, QProcess::ExitStatus status) const
{
    // Tested first, because the exit code means nothing after a crash. An empty text means
    // success.
    if (status == QProcess::CrashExit)
        return tr("Local script failed : it crashed.");
    if (exitCode != 0)
        return tr("Local script failed : exit code %1.").arg(exitCode);
    return QString();
}

QString MacSHScriptKickProcessAccessor::scriptKind() const
{
    return tr("local");
}
