#pragma once

#include "ScriptSetting.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class TerminalBot;

// The run queue of the script component: works a list of script settings
// off in order, one terminal bot at a time, and keeps the result of the last
// completed run. A run is busy from its accepted start until the finished
// notice of its last bot has been handled, so a notice still on its way can
// never advance another run.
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

private slots:
    void processFinished(bool success);
    void processError(const QString &error);
    bool execNext();
    void deleteBot();

private:
    QList<ScriptSetting> m_settings;
    QSharedPointer<TerminalBot> m_bot;
    QMetaObject::Connection m_finishedConnection;
    QMetaObject::Connection m_errorConnection;
    // Counts the bots made; a notice of any bot but the current one is stale.
    quint64 m_botNumber = 0;
    bool m_botRunning = false;
    RunKind m_kind = EventRun;
    bool m_runSuccess = true;
    bool m_success = true;
    QString m_runError;
    QString m_lastError;
};
