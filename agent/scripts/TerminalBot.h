#pragma once

#include "ScriptSequence.h"
#include "ScriptShutdownParams.h"
#include "TerminalBotError.h"
#include "TerminalOSCommand.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QTimer;
class RemoteTerminalAccessor;
class ScriptParser;

// Plays a dialogue on a terminal in the manner of expect: waits for the text
// each step expects, answers with its reply and, once every step is done,
// leaves the remote shell with the host's exit command. A connection
// time-out bounds the wait for the first output (and may reconnect), a
// script time-out bounds the whole run. finished() comes once per bot:
// true when every step was answered and the terminal did not end in failure.
// Nothing written to the terminal is ever logged.
class TerminalBot : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_TIMEOUT_MS = 60000;
    // A run always has an end: a script time-out below this is raised to it.
    static constexpr int MIN_SCRIPT_TIMEOUT_MS = 1000;

    explicit TerminalBot(const TerminalOSCommand &osCommand, QObject *parent = nullptr);
    ~TerminalBot() override;

    void setScript(const QString &text);
    void setParams(const ScriptShutdownParams &values);
    void setParser(const QSharedPointer<ScriptParser> &value);
    void setTerminalAccessor(const QSharedPointer<RemoteTerminalAccessor> &terminal);
    void setMaxRetryConnection(int value) { m_maxRetryConnection = value; }
    int getMaxRetryConnection() const { return m_maxRetryConnection; }

    // Throws TerminalBotError; the run has not begun then.
    void start();
    void stop();

    int pendingSteps() const { return sequenceList.size(); }
    int connectionTimeout() const;
    int scriptTimeout() const;

signals:
    void error(const QString &message);
    void received(const QString &message);
    void stopped();
    void finished(bool success);
    void emitStopAsync();

public slots:
    bool setConnectionTimeout(int msTimeout);
    bool setScriptTimeout(int msTimeout);
    bool isFinished() const { return m_finished; }

private slots:
    void clearAccessor();
    long writeMessage(const QString &text);
    long writeMessageLine(const QString &text);
    void enableRetry(bool value = true) { retryEnabled = value; }
    void disableRetry() { retryEnabled = false; }
    void tryReply();
    void processError(const QString &message);
    void emitStopped(int exitCode);
    void processConnectionTimeout();
    void processScriptTimeout();
    void reconnect();
    void restart();
    void emitFinished(bool result);

private:
    void log(const QString &text) const;
    // What the terminal printed may echo a reply; no script value is logged.
    QString masked(const QString &text) const;

    TerminalOSCommand osCommand;
    QSharedPointer<RemoteTerminalAccessor> accessor;
    // Kept over a reconnect, which closes the terminal and opens it again.
    QSharedPointer<RemoteTerminalAccessor> m_retryAccessor;
    QString script;
    ScriptShutdownParams params;
    QSharedPointer<ScriptParser> parser;
    QList<ScriptSequence> sequenceList;
    QTimer *connectionTimer;
    QTimer *scriptTimer;
    int retriedExit = 0;
    int m_maxRetryConnection = 0;
    int m_retriedConnection = 0;
    bool exitSent = false;
    bool retryEnabled = true;
    bool m_finished = false;
    bool m_reconnecting = false;
    QString receiveBuffer;
};
