#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class SentrelMonitoring;

// The agent's service job: loads and unloads it with launchctl, and watches
// whether the agent's process runs, telling each change.
class SentrelCtrl : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultCommandWaitMs = 30000;
    static constexpr int kDefaultCheckIntervalMs = 1000;
    static constexpr int kExitUnloadWaitMs = 5000;

    explicit SentrelCtrl(QObject *parent = nullptr, int commandWaitMs = kDefaultCommandWaitMs,
                         int checkIntervalMs = kDefaultCheckIntervalMs);
    ~SentrelCtrl() override;

    void setProcessName(const QString &name) { processName = name; }
    // How long a launchctl or pgrep run may take; before monitoring starts.
    void setCommandWaitMs(int waitMs) { commandWaitMs = waitMs; }
    // The job's label; the job file is "/Library/LaunchDaemons/<label>.plist".
    // A label that is not made of letters, digits, dots and dashes is
    // refused, and no job command runs.
    bool setJobLabel(const QString &label);
    QString jobFilePath() const;

    bool startService();
    bool stopService();
    // True when launchctl ended with status 0 within the wait.
    bool loadService();
    // Detached: on the daemon's way out, also after cancelJobCommands; the
    // stop is queued without waiting for the agent, launchctl is waited for
    // at most kExitUnloadWaitMs and ended after that, so no process is left
    // behind. True when it ended with status 0.
    bool unloadService(bool detached);
    // Ends a job command that is running (its launchctl is stopped) and
    // refuses every later one: the daemon is going away. Any thread.
    void cancelJobCommands();

    bool startMonitaring();
    bool stopMonitaring();
    int getCurrentServiceState();

signals:
    void notifyServiceStatus(int status);

public slots:
    void aceptStatus(int status);

private:
    bool runJobCommand(const QString &verb);
    bool runJobCommand(const QString &verb, int waitMs, bool cancellable);

    QString processName;
    QString jobLabel;
    QThread monitoringThread;
    SentrelMonitoring *monitor = nullptr;
    int currentState = 0;
    QMutex stateLock;
    int commandWaitMs;
    const int checkIntervalMs;
    std::atomic<bool> cancelled{false};
};
