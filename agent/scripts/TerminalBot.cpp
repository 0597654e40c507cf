/*
 * Driven by the event loop: start() parses the script and opens the terminal, then the terminal's
 * signals and two single-shot timers do the rest. tryReply() works through sequenceList, and the
 * other handlers read an empty list as a completed dialogue. A close, a time-out and a failed
 * restart all end in emitFinished(), which lets only the first result through. reconnect() parks
 * the terminal in m_retryAccessor, stops, and leaves it to restart() to call start() again. The
 * terminal must be set before start(), which throws without one.
 */
#include "TerminalBot.h"

#include "RemoteTerminalAccessor.h"
#include "ScriptLogger.h"
#include "ScriptParser.h"
#include "TerminalArguments.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

// The timers get no parent, so the destructor has to release them.
TerminalBot::TerminalBot(const TerminalOSCommand &command, QObject *parent)
    : QObject(parent), osCommand(command), connectionTimer(new QTimer), scriptTimer(new QTimer)
{
    connectionTimer->setSingleShot(true);
    connectionTimer->setInterval(DEFAULT_TIMEOUT_MS);
    scriptTimer->setSingleShot(true);
    scriptTimer->setInterval(DEFAULT_TIMEOUT_MS);
    connect(connectionTimer, &QTimer::timeout, this, &TerminalBot::processConnectionTimeout);
    connect(scriptTimer, &QTimer::timeout, this, &TerminalBot::processScriptTimeout);
}

TerminalBot::~TerminalBot()
{
    // A bot going away reports nothing more: its owner has stopped listening.
    if (accessor) {
        // Must come before stop(), which closes the terminal: a closed signal would otherwise
        // still reach emitStopped(). The exit command is still written if it has not been sent.
        accessor->disconnect(this);
        stop();
    }
    // Holds a terminal only when the bot goes away between reconnect() and restart().
    m_retryAccessor.reset();
    connectionTimer->stop();
    scriptTimer->stop();
    connectionTimer->deleteLater();
    scriptTimer->deleteLater();
}

void TerminalBot::setScript(const QString &text)
{
    script = text;
}

void TerminalBot::setParams(const ScriptShutdownParams &values)
{
    params = values;
}

void TerminalBot::setParser(const QSharedPointer<ScriptParser> &value)
{
    parser = value;
}

void TerminalBot::setTerminalAccessor(const QSharedPointer<RemoteTerminalAccessor> &terminal)
{
    // Signals of a replaced terminal must not reach the bot any more. An empty pointer just
    // detaches, which is how clearAccessor() uses it.
    if (accessor)
        accessor->disconnect(this);
    accessor = terminal;
    if (!accessor)
        return;
    connect(accessor.data(), &RemoteTerminalAccessor::readyRead, this, &TerminalBot::tryReply);
    connect(accessor.data(), &RemoteTerminalAccessor::error, this, &TerminalBot::processError);
    connect(accessor.data(), QOverload<int>::of(&RemoteTerminalAccessor::closed), this,
            &TerminalBot::emitStopped);
}

// Refused while the timer runs. An interval of 0 is kept, and start() then sets no bound on the
// wait for the first output.
bool TerminalBot::setConnectionTimeout(int msTimeout)
{
    if (connectionTimer->isActive())
        return false;
    connectionTimer->setInterval(msTimeout);
    return true;
}

// Refused while the timer runs. Unlike the connection time-out, 0 does not switch it off: it
// becomes 1000 ms.
bool TerminalBot::setScriptTimeout(int msTimeout)
{
    if (scriptTimer->isActive())
        return false;
    // Without a bound a dialogue that stalls would keep the run queue, and
    // with it a stopping agent, waiting for ever.
    scriptTimer->setInterval(std::max(msTimeout, MIN_SCRIPT_TIMEOUT_MS));
    return true;
}

int TerminalBot::connectionTimeout() const
{
    return connectionTimer->interval();
}

int TerminalBot::scriptTimeout() const
{
    return scriptTimer->interval();
}

// Also runs for each reconnect, so the script is parsed again and the dialogue begins at its first
// step.
void TerminalBot::start()
{
    try {
        if (!parser)
            parser = QSharedPointer<ScriptParser>::create();
        sequenceList = parser->parse(script, params);
        if (!accessor)
            throw TerminalBotError("TerminalBotError : Terminal is already closed.");
        // A domain_error from here or from the lines above, the missing terminal included, leaves
        // as a TerminalBotError with the same text.
        accessor->open(params);
    } catch (const std::domain_error &failure) {
        connectionTimer->stop();
        throw TerminalBotError(failure.what());
    }
    retriedExit = 0;
    exitSent = false;
    receiveBuffer.clear();
    connectionTimer->stop();
    if (connectionTimer->interval() > 0)
        connectionTimer->start();
    // Still active after a reconnect and then left alone, so the script time-out covers all
    // connections together.
    if (!scriptTimer->isActive() && scriptTimer->interval() > 0)
        scriptTimer->start();
}

// Safe to call twice: the terminal is detached at the end, and a second call returns at once. The
// exit command goes out before the close, and only if tryReply() has not sent it.
void TerminalBot::stop()
{
    if (!accessor)
        return;
    if (!exitSent) {
        writeMessageLine(osCommand.getExitCommand());
        exitSent = true;
    }
    accessor->close();
    clearAccessor();
}

void TerminalBot::clearAccessor()
{
    setTerminalAccessor(QSharedPointer<RemoteTerminalAccessor>());
}

long TerminalBot::writeMessage(const QString &text)
{
    log(QStringLiteral("TerminalBot::writeMessage"));
    if (!accessor)
        return -1;
    return long(accessor->write(text));
}

// Gives the length of both writes, or -1 if either fails. When the second fails, the text itself
// has already been handed to the terminal.
long TerminalBot::writeMessageLine(const QString &text)
{
    log(QStringLiteral("TerminalBot::writeMessageLine"));
    if (!accessor)
        return -1;
    const qint64 first = accessor->write(text);
    if (first < 0)
        return -1;
    const qint64 second = accessor->write(osCommand.getNewLineCode());
    if (second < 0)
        return -1;
    return long(first + second);
}

void TerminalBot::tryReply()
{
    // Any output proves the connection, so from here on only the script time-out bounds the run.
    connectionTimer->stop();
    if (!accessor)
        return;
    const QString text = accessor->read();
    log(QStringLiteral("TerminalBot::tryReply"));
    log(QStringLiteral("    msg = %1").arg(masked(text)));
    // Text is gathered until a step matches, so a prompt that arrives in two reads can still be
    // recognised as one line.
    receiveBuffer += text;
    emit received(receiveBuffer);

    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    if (!sequenceList.isEmpty()) {
        const QStringList lines = receiveBuffer.split(lineEnd);
        // The lines are a snapshot taken before the buffer is cleared, so one read can answer
        // several steps: after the first step matches, the following lines are tried against the
        // next one.
        for (const QString &line : lines) {
            if (sequenceList.isEmpty())
                break;
            if (!sequenceList.first().match(line))
                continue;
            log(QStringLiteral("    Receve = %1").arg(masked(receiveBuffer)));
            writeMessageLine(sequenceList.first().getReply());
            sequenceList.removeFirst();
            receiveBuffer.clear();
        }
        // The exit command is not sent right after the last reply; it waits for the next output
        // that is not blank.
        return;
    }

    static const QRegularExpression blank(QStringLiteral("\\A[\\s\\r\\n]*\\z"));
    if (blank.match(receiveBuffer).hasMatch()) {
        log(QStringLiteral("    QregExp = [\\s\\r\\n] (%1)").arg(receiveBuffer));
        return;
    }
    if (!exitSent) {
        log(QStringLiteral("    Receve = %1").arg(masked(receiveBuffer)));
        // A failed write leaves the flag false, so the next output tries again.
        exitSent = writeMessageLine(osCommand.getExitCommand()) >= 0;
    }
    ++retriedExit;
    // The first output after the last step brings the exit command, the second this signal. The
    // test for equality keeps it to one emission per start().
    if (retriedExit == 2)
        emit emitStopAsync();
    log(QStringLiteral("    retriedExit = %1").arg(retriedExit));
    receiveBuffer.clear();
}

void TerminalBot::processError(const QString &message)
{
    log(QStringLiteral("TerminalBot::processError"));
    log(QStringLiteral("    message = %1").arg(masked(message)));
    // A yes/no question that arrives as an error is answered with "y" and not reported. The longer
    // form below does not contain "(y/n)", so it needs its own test, and its answer goes out
    // without a line end.
    if (message.contains(QLatin1String("(y/n)"))) {
        log(QStringLiteral("    (y/n)"));
        writeMessageLine(QStringLiteral("y"));
    } else if (message.contains(QLatin1String("(y/n, Return cancels connection)"))) {
        log(QStringLiteral("    (y/n, Return cancels connection)"));
        writeMessage(QStringLiteral("y"));
    } else {
        emit error(message);
    }
}

void TerminalBot::emitStopped(int)
{
    // The close of a reconnect is not the end of the run.
    if (m_reconnecting)
        return;
    emit stopped();
    // With all steps answered, the way the terminal ended decides the result; with steps left it
    // is false in any case.
    const bool failed = accessor && accessor->endedInFailure();
    if (!sequenceList.isEmpty()) {
        // Nothing more can answer the steps left; waiting for a time-out
        // would only hold the run (and with it a stopping agent) up.
        if (!m_finished)
            emit error(QStringLiteral("Terminal closed."));
        emitFinished(false);
        return;
    }
    emitFinished(!failed);
}

void TerminalBot::processConnectionTimeout()
{
    log(QStringLiteral("TerminalBot::processConnectionTimeout"));
    log(QStringLiteral("    sequenceList = %1").arg(sequenceList.size()));
    // tryReply() stops this timer before it removes a step, so an empty list here means the script
    // had no steps, and silence is then a success.
    if (sequenceList.isEmpty()) {
        emitFinished(true);
        return;
    }
    reconnect();
}

void TerminalBot::reconnect()
{
    log(QStringLiteral("TerminalBot::reconnect"));
    log(QStringLiteral("    retryEnabled         = %1").arg(retryEnabled ? 1 : 0));
    log(QStringLiteral("    m_retriedConnection  = %1").arg(m_retriedConnection));
    log(QStringLiteral("    m_maxRetryConnection = %1").arg(m_maxRetryConnection));
    if (retryEnabled) {
        // Counts over the whole life of the bot, as start() does not reset it. With a maximum of
        // 2, the time-outs with before = 0 and 1 reconnect and the third one fails.
        const int before = m_retriedConnection++;
        if (before < m_maxRetryConnection && accessor) {
            log(QStringLiteral("    stop -> start"));
            // The same terminal opens again on a fresh connection.
            m_retryAccessor = accessor;
            // Set before stop(), whose close may emit closed at once; emitStopped() would then
            // finish the run as failed.
            m_reconnecting = true;
            stop();
            // Restarting from the event loop lets the current handler return first; the call is
            // dropped if the bot is deleted meanwhile.
            QTimer::singleShot(0, this, &TerminalBot::restart);
            return;
        }
        emit error(QStringLiteral("Connection timeout."));
        emitFinished(false);
        return;
    }
    log(QStringLiteral("<sequenceList> = %1").arg(sequenceList.size()));
    emit error(QStringLiteral("Connection timeout."));
    // Finishing before stop() keeps the close from being reported as a second error.
    emitFinished(false);
    stop();
}

void TerminalBot::restart()
{
    m_reconnecting = false;
    const QSharedPointer<RemoteTerminalAccessor> terminal = m_retryAccessor;
    m_retryAccessor.reset();
    // The script time-out may have ended the run between reconnect() and this call.
    if (m_finished || !terminal)
        return;
    setTerminalAccessor(terminal);
    // The event loop is the caller here, so the exception must not leave; it is turned into
    // error() and finished(false).
    try {
        start();
    } catch (const TerminalBotError &failure) {
        emit error(QString::fromUtf8(failure.what()));
        emitFinished(false);
    }
}

void TerminalBot::processScriptTimeout()
{
    connectionTimer->stop();
    log(QStringLiteral("TerminalBot::processScriptTimeout"));
    log(QStringLiteral("    sequenceList = %1").arg(sequenceList.size()));
    if (!m_finished)
        emit error(QStringLiteral("Command Timeout."));
    // Once every step is answered the run counts as a success, even if the remote side never
    // closed the terminal.
    emitFinished(sequenceList.isEmpty());
}

void TerminalBot::emitFinished(bool result)
{
    connectionTimer->stop();
    log(QStringLiteral("TerminalBot::emitFinished"));
    log(QStringLiteral("    result         = %1").arg(result ? 1 : 0));
    log(QStringLiteral("    isFinished     = %1").arg(m_finished ? 1 : 0));
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls stop() and causes a close cannot bring a second
    // finished().
    m_finished = true;
    emit finished(result);
}

void TerminalBot::log(const QString &text) const
{
    ScriptLogger::instance()->outputLog(text);
}

QString TerminalBot::masked(const QString &text) const
{
    return maskSecrets(text, params.secretValues());
}
