#pragma once

#include "ScriptSetting.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

class ScriptBotRunner;

// The run queue of the script component: works a list of script settings
// off in order, one terminal bot at a time, and keeps the result of the last
// completed run. The bots run on a thread of the queue's own (see
// ScriptBotRunner), so the caller's thread never touches a script's files;
// this object keeps the run's books. A run is busy from its accepted start
// until the runner has worked off the last piece of work posted to it, so a
// notice still on its way can never end or advance another run.
class QueuedScriptExec : public QObject
{
    Q_OBJECT

public:
    // What a run was started for; the script component treats a test run
    // and the stop-time run differently from the others.
    enum RunKind
    {
        EventRun,
        ShutdownRun,
        SimulationRun,
        StopRun
    };

    explicit QueuedScriptExec(QObject *parent = nullptr);
    ~QueuedScriptExec() override;

    bool start(const QList<ScriptSetting> &settings, RunKind kind);
    // Puts settings in front of the ones the running run has still to start;
    // false, and nothing queued, when no run is busy.
    bool runNext(const QList<ScriptSetting> &settings);
    RunKind runKind() const { return m_kind; }

signals:
    void scriptExecFinished();

public slots:
    bool start(QList<ScriptSetting> settings);
    bool isRunning() const;
    bool isSuccess() const { return m_success; }
    QString getLastError() const { return m_lastError; }
    void stop();

private:
    void post(const QList<ScriptSetting> &settings, bool inFront);
    void runError(quint64 run, const QString &text);
    void runFailed(quint64 run);
    void runDrained(quint64 run, quint64 ticket);
    void finish();

    QThread m_thread;
    ScriptBotRunner *m_runner;
    // Counts the runs started; a notice of any run but the current one is stale.
    quint64 m_run = 0;
    // The newest piece of work posted to the current run.
    quint64 m_ticket = 0;
    bool m_busy = false;
    RunKind m_kind = EventRun;
    bool m_runSuccess = true;
    bool m_success = true;
    QString m_runError;
    QString m_lastError;
};
