/*
 * Drives a child process as a terminal. A subclass's open() checks and assembles the arguments,
 * and startProcess() launches the program. Text then passes through write() and read() with a
 * stateful encoder and decoder, while the process's signals are turned into the terminal's own by
 * the emit methods. The flags for a failed start, a failed end and a requested close are reset at
 * each start and decide what endedInFailure() reports.
 */
#include "RemoteTerminalProcessAccessor.h"

#include "MacBotException.h"
#include "ScriptShutdownParams.h"
#include "TerminalArguments.h"

#include <QTextCodec>
#include <QTextDecoder>
#include <QTextEncoder>

namespace {
const QString kInvalidSetting = QStringLiteral("Invalid Setting Parameter");
}

RemoteTerminalProcessAccessor::RemoteTerminalProcessAccessor(const QString &workingDirectory,
                                                             const QString &program,
                                                             const QStringList &arguments,
                                                             QObject *parent)
    : RemoteTerminalAccessor(parent), terminalDir(workingDirectory), terminalPath(program),
      processArgs(arguments), codec(QTextCodec::codecForName("UTF-8"))
{
    m_decoder.reset(codec->makeDecoder());
    // A stateful UTF-8 encoder would start with a byte-order mark, which a
    // remote shell takes as keystrokes.
    m_encoder.reset(codec->makeEncoder(QTextCodec::IgnoreHeader));
    connect(&process, &QProcess::started, this, &RemoteTerminalProcessAccessor::emitOpened);
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &RemoteTerminalProcessAccessor::emitClosed);
    connect(&process, &QProcess::readyRead, this, &RemoteTerminalProcessAccessor::emitReadyRead);
    connect(&process, &QProcess::errorOccurred, this, &RemoteTerminalProcessAccessor::emitError);
    connect(&process, &QProcess::readyReadStandardError, this,
            &RemoteTerminalProcessAccessor::emitStandardError);
}

RemoteTerminalProcessAccessor::~RemoteTerminalProcessAccessor()
{
    // Nothing of a half-destroyed terminal may be signalled.
    process.disconnect(this);
    process.terminate();
}

qint64 RemoteTerminalProcessAccessor::getProcessId() const
{
    return process.processId();
}

bool RemoteTerminalProcessAccessor::endedInFailure() const
{
    return m_startFailed || m_endFailed;
}

void RemoteTerminalProcessAccessor::logOpen(const QString &logName) const
{
    qInfo("%s : open.", qUtf8Printable(logName));
    qInfo("%s : terminalDir='%s'", qUtf8Printable(logName), qUtf8Printable(terminalDir));
    qInfo("%s : terminalPath='%s'", qUtf8Printable(logName), qUtf8Printable(terminalPath));
}

QStringList
RemoteTerminalProcessAccessor::argumentsWithUser(const ScriptShutdownParams &params) const
{
    // The check runs first, so a refused host or user throws before a list is built. User "bob"
    // with "--", "host", "23" gives "-l", "bob", "--", "host", "23".
    QStringList arguments = checkedArguments(params);
    const QString user = params.getParam(QStringLiteral("u1"));
    if (!user.isEmpty())
        arguments = QStringList{QStringLiteral("-l"), user} + arguments;
    return arguments;
}

QStringList
RemoteTerminalProcessAccessor::checkedArguments(const ScriptShutdownParams &params) const
{
    // Without a "--", indexOf() gives -1 and the arguments are refused; so is a "--" with nothing
    // behind it. For "--", "host", "23" the separator is 0, and both "host" and "23" are checked,
    // the port by the same rule as the host.
    const int separator = processArgs.indexOf(QStringLiteral("--"));
    bool safe = separator >= 0 && separator + 1 < processArgs.size();
    for (int i = separator + 1; safe && i < processArgs.size(); ++i)
        safe = isSafeHostArgument(processArgs.at(i));
    const QString user = params.getParam(QStringLiteral("u1"));
    // An empty user name is allowed and means that the script sets none.
    if (!user.isEmpty() && !isSafeUserName(user))
        safe = false;
    if (!safe) {
        qWarning("%s: refused a host or user name that could be read as an option",
                 metaObject()->className());
        throw MacBotException(kInvalidSetting.toStdString());
    }
    return processArgs;
}

void RemoteTerminalProcessAccessor::rememberSecrets(const ScriptShutdownParams &params)
{
    m_secrets = params.secretValues();
}

QString RemoteTerminalProcessAccessor::masked(const QString &text) const
{
    return maskSecrets(text, m_secrets);
}

bool RemoteTerminalProcessAccessor::startProcess(const QString &logName,
                                                 const QStringList &arguments,
                                                 const QProcessEnvironment *environment)
{
    for (const QString &argument : maskedArguments(arguments))
        qInfo("%s : processArgs='%s'", qUtf8Printable(logName), qUtf8Printable(argument));
    if (environment)
        process.setProcessEnvironment(*environment);
    process.setWorkingDirectory(terminalDir);
    // The flags are cleared before start(), because emitError() may already set m_startFailed
    // while the start is under way. Clearing m_closing lets the end of a reopened terminal be
    // judged again.
    m_startFailed = false;
    m_endFailed = false;
    m_closing = false;
    m_startedArguments = arguments;
    process.start(terminalPath, arguments, QIODevice::ReadWrite);
    const bool started = process.waitForStarted(START_WAIT_MS);
    // Covers a start that runs into the START_WAIT_MS limit as well; emitError() sets the flag for
    // FailedToStart alone.
    if (!started)
        m_startFailed = true;
    return started;
}

void RemoteTerminalProcessAccessor::open(const ScriptShutdownParams &params)
{
    rememberSecrets(params);
    startProcess(QString::fromLatin1(metaObject()->className()), processArgs);
}

void RemoteTerminalProcessAccessor::close()
{
    // Set before terminate(), since the finished signal can arrive inside the waits below and
    // emitClosed() must already know that the end was requested.
    m_closing = true;
    if (process.state() == QProcess::NotRunning)
        return;
    // Closing runs on the main thread: a terminal that does not end at once
    // is killed, which ends it within milliseconds.
    process.terminate();
    // waitForFinished() also returns false when the process has already ended, so the state is
    // asked too before killing. The two waits together block for at most about 200 ms.
    if (!process.waitForFinished(CLOSE_WAIT_MS) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(CLOSE_WAIT_MS);
    }
}

qint64 RemoteTerminalProcessAccessor::write(const QString &text)
{
    // The result counts encoded bytes, not characters: "é" counts as 2 in UTF-8. A negative result
    // means the write failed, and then nothing is waited for.
    const QByteArray bytes = m_encoder->fromUnicode(text);
    const qint64 written = process.write(bytes);
    if (written >= 0)
        process.waitForBytesWritten(WRITE_WAIT_MS);
    return written;
}

QString RemoteTerminalProcessAccessor::read()
{
    // A stateful decoder: a character split between two reads stays whole.
    return m_decoder->toUnicode(process.readAllStandardOutput());
}

bool RemoteTerminalProcessAccessor::setHostCharCode(const QString &name)
{
    // An unknown name returns false and leaves the current codec, decoder and encoder in use. A
    // known one replaces both converters, so bytes of a half-read character held by the old
    // decoder are dropped; choose the code before the dialogue starts.
    QTextCodec *found = QTextCodec::codecForName(name.toLocal8Bit());
    if (!found)
        return false;
    codec = found;
    m_decoder.reset(codec->makeDecoder());
    m_encoder.reset(codec->makeEncoder(QTextCodec::IgnoreHeader));
    return true;
}

bool RemoteTerminalProcessAccessor::waitForFinished(int msecs)
{
    return process.waitForFinished(msecs);
}

void RemoteTerminalProcessAccessor::emitOpened()
{
    emit opened();
}

// An empty text stands for no failure; a subclass that judges exit codes overrides this and
// returns the message to report.
QString RemoteTerminalProcessAccessor::endFailure(int, QProcess::ExitStatus) const
{
    return QString();
}

void RemoteTerminalProcessAccessor::emitClosed(int exitCode, QProcess::ExitStatus status)
{
    // An end that we asked for is not judged.
    const QString failure = m_closing ? QString() : endFailure(exitCode, status);
    if (!failure.isEmpty()) {
        // The flag is set and the error is sent before closed(), so a listener that asks
        // endedInFailure() on closed() gets the final answer.
        m_endFailed = true;
        qWarning("%s", qUtf8Printable(failure));
        emit error(failure);
    }
    // The signal declared here hides the base class's closed(int), so the base one is emitted by
    // its qualified name for listeners that know only the interface.
    emit closed(exitCode, status);
    emit RemoteTerminalAccessor::closed(exitCode);
}

void RemoteTerminalProcessAccessor::emitReadyRead()
{
    emit readyRead();
}

void RemoteTerminalProcessAccessor::emitError(QProcess::ProcessError processError)
{
    if (processError == QProcess::FailedToStart)
        m_startFailed = true;
    // The error appears as its enum number: a telnet program that cannot be started,
    // QProcess::FailedToStart, reads "The telnet script was aborted : 0".
    const QString text =
        tr("The %1 script was aborted : %2").arg(scriptKind()).arg(int(processError));
    qWarning("%s", qUtf8Printable(text));
    emit error(text);
}

void RemoteTerminalProcessAccessor::emitStandardError()
{
    // Standard error is decoded as UTF-8 whatever setHostCharCode() chose. Text from the first NUL
    // byte on is cut off, so "ab", NUL, "cd" is reported as "ab".
    QByteArray bytes = process.readAllStandardError();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // ssh may echo what it was given; no script value leaves in the clear.
    const QString text = tr("Standard error of the %1 script : %2\r\n")
                             .arg(scriptKind(), masked(QString::fromUtf8(bytes)));
    qWarning("%s", qUtf8Printable(text));
    emit error(text);
}
