#pragma once

#include "ChildProcess.h"
#include "RemoteTerminalAccessor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

class QTextCodec;
class QTextDecoder;
class QTextEncoder;

// A terminal that is a child process: its standard input takes what the
// dialogue writes, its standard output is what the dialogue reads, and each
// piece of standard error becomes an error() signal. The program and its
// arguments are given as a vector and never pass through a shell.
class RemoteTerminalProcessAccessor : public RemoteTerminalAccessor
{
    Q_OBJECT

public:
    static constexpr int START_WAIT_MS = 30000;
    static constexpr int WRITE_WAIT_MS = 30000;
    static constexpr int CLOSE_WAIT_MS = 100;

    RemoteTerminalProcessAccessor(const QString &workingDirectory, const QString &program,
                                  const QStringList &arguments, QObject *parent = nullptr);
    ~RemoteTerminalProcessAccessor() override;

    qint64 getProcessId() const;
    bool endedInFailure() const override;
    // The arguments of the last start, as started.
    QStringList startedArguments() const { return m_startedArguments; }

signals:
    void closed(int exitCode, QProcess::ExitStatus status);

public slots:
    void open(const ScriptShutdownParams &params) override;
    void close() override;
    qint64 write(const QString &text) override;
    QString read() override;
    bool setHostCharCode(const QString &name) override;
    bool waitForFinished(int msecs) override;

    void emitOpened();
    void emitClosed(int exitCode, QProcess::ExitStatus status);
    void emitReadyRead();
    void emitError(QProcess::ProcessError processError);
    void emitStandardError();

protected:
    // Starts the program with these arguments (and environment, when given)
    // and waits for the start. Logs the arguments with the user name masked.
    bool startProcess(const QString &logName, const QStringList &arguments,
                      const QProcessEnvironment *environment = nullptr);
    // Logs the open lines of a terminal class.
    void logOpen(const QString &logName) const;
    // The builder's arguments with "-l" and the user name in front when "u1"
    // is set. Throws MacBotException when the user or the destination after
    // "--" could be read as an option, or no "--" is there.
    QStringList argumentsWithUser(const ScriptShutdownParams &params) const;
    // The same checks, and the builder's arguments without the user name.
    QStringList checkedArguments(const ScriptShutdownParams &params) const;
    // Keeps the script's values so that they are masked in logged and
    // reported text.
    void rememberSecrets(const ScriptShutdownParams &params);
    QString masked(const QString &text) const;
    // Why the terminal's end counts as a failure; "" when it does not. The
    // exit of ssh and telnet is the remote side's affair and is not judged.
    virtual QString endFailure(int exitCode, QProcess::ExitStatus status) const;
    // The kind of script this terminal runs, as a user names it ("local",
    // "ssh", "telnet"), for the texts it reports.
    virtual QString scriptKind() const = 0;

    ChildProcess process{ChildProcess::Terminal};
    QString terminalDir;
    QString terminalPath;
    QStringList processArgs;
    QTextCodec *codec;

private:
    std::unique_ptr<QTextDecoder> m_decoder;
    std::unique_ptr<QTextEncoder> m_encoder;
    QStringList m_secrets;
    QStringList m_startedArguments;
    bool m_startFailed = false;
    bool m_endFailed = false;
    bool m_closing = false;
};
