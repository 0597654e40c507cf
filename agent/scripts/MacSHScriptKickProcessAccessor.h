#pragma once

#include "RemoteTerminalProcessAccessor.h"

#include <QByteArray>

// A local script of the scripts directory run by the shell as a program:
// "-c", 'exec "$0"', path. The path is data for the shell, never shell text.
// Only a file that ScriptFileGuard accepts is run. A script without the
// owner's execute bit gets it for the run (through the checked descriptor,
// so never through a symbolic link) and loses it again at the first close.
// A non-zero exit, a crash or a failed start fails the run.
class MacSHScriptKickProcessAccessor : public RemoteTerminalProcessAccessor
{
    Q_OBJECT

public:
    MacSHScriptKickProcessAccessor(const QString &workingDirectory, const QString &program,
                                   const QString &scriptPath, QObject *parent = nullptr);
    ~MacSHScriptKickProcessAccessor() override;

    // Puts the saved mode back once; the result of the mode change, 0 when
    // nothing was saved.
    int rollbackAccessMode();

public slots:
    // Throws MacBotException when the script is refused or the shell does
    // not start; nothing runs then.
    void open(const ScriptShutdownParams &params) override;
    void close() override;

protected:
    QString scriptKind() const override;
    QString endFailure(int exitCode, QProcess::ExitStatus status) const override;

private:
    QByteArray scriptFilePath;
    quint16 accessMode = 0;
    int m_scriptFd = -1;
};
