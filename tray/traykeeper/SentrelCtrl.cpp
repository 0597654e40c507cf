/*
 * Loads and unloads the service job through launchctl child processes and passes on changes in
 * whether the watched process runs. The load and unload calls share one runner, which checks an
 * atomic cancel flag while it waits, so another thread can end it. The check runs on a worker
 * thread owned here; its results come back to this object's own thread, are compared with the last
 * state under a mutex and are signalled only when they differ. The job label must be set before a
 * job command, and the process name and wait before monitoring starts, because they are copied
 * into the monitor then.
 */
#include "SentrelCtrl.h"

#include "HelperProgram.h"
#include "RootedPath.h"
#include "SentrelMonitoring.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {
const QString kLaunchctl = QStringLiteral("launchctl");
}

SentrelCtrl::SentrelCtrl(QObject *parent, int commandWaitMs, int checkIntervalMs)
    : QObject(parent), commandWaitMs(commandWaitMs), checkIntervalMs(checkIntervalMs)
{
}

SentrelCtrl::~SentrelCtrl()
{
    // The timer is stopped in its own thread first, then that thread is ended, and only then is
    // the monitor deleted, so nothing still runs in it. It has no parent that would delete it.
    stopMonitaring();
    if (monitoringThread.isRunning()) {
        monitoringThread.quit();
        monitoringThread.wait();
    }
    delete monitor;
}

bool SentrelCtrl::setJobLabel(const QString &label)
{
    // A slash cannot match, so a label cannot lead the job file path out of the LaunchDaemons
    // directory.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!allowed.match(label).hasMatch() || label.startsWith('.') || label.startsWith('-')) {
        qWarning("[SentrelCtrl] job label refused: %s", qPrintable(label));
        // The earlier label goes too, so later job commands return false instead of acting on the
        // previous job.
        jobLabel.clear();
        return false;
    }
    jobLabel = label;
    return true;
}

QString SentrelCtrl::jobFilePath() const
{
    return rootedPath(QStringLiteral("/Library/LaunchDaemons/")) + jobLabel +
           QStringLiteral(".plist");
}

bool SentrelCtrl::startService()
{
    return loadService();
}

bool SentrelCtrl::stopService()
{
    return unloadService(false);
}

bool SentrelCtrl::loadService()
{
    return runJobCommand(QStringLiteral("load"));
}

bool SentrelCtrl::unloadService(bool detached)
{
    if (!detached)
        return runJobCommand(QStringLiteral("unload"));
    // On the daemon's way out, after the job commands were cancelled: the
    // stop is only queued, so it ends at once; waited for all the same, so
    // that no process of the daemon outlives it.
    return runJobCommand(QStringLiteral("unload"), kExitUnloadWaitMs, false);
}

bool SentrelCtrl::runJobCommand(const QString &verb)
{
    return runJobCommand(verb, commandWaitMs, true);
}

bool SentrelCtrl::runJobCommand(const QString &verb, int waitMs, bool cancellable)
{
    if (jobLabel.isEmpty())
        return false;
    if (cancellable && cancelled)
        return false;
    QProcess launchctl;
    launchctl.start(kLaunchctl, {verb, jobFilePath()});
    if (!launchctl.waitForStarted(waitMs)) {
        HelperProgram::reportIfMissing(kLaunchctl, QStringLiteral("vyx"),
                                       QStringLiteral("the agent's service is neither started nor "
                                                      "stopped by the tray bridge"));
        qWarning("[SentrelCtrl] launchctl %s could not be started: %s", qPrintable(verb),
                 qPrintable(launchctl.errorString()));
        return false;
    }
    // Waited for in short steps, so that a stopping daemon can end it.
    constexpr int kStepMs = 50;
    QElapsedTimer running;
    running.start();
    // waitForFinished also returns false when the process has already ended, hence the state
    // check. A cancel is noticed after about one 50 ms step.
    while (!launchctl.waitForFinished(kStepMs) && launchctl.state() != QProcess::NotRunning) {
        const bool cut = cancellable && cancelled;
        if (!cut && running.elapsed() < waitMs)
            continue;
        if (cut)
            qWarning("[SentrelCtrl] launchctl %s ended: the daemon stops", qPrintable(verb));
        else
            qWarning("[SentrelCtrl] launchctl %s did not end within %d ms; killed",
                     qPrintable(verb), waitMs);
        // A polite end first, a forced one after a second, so giving up adds about two seconds at
        // most.
        launchctl.terminate();
        if (!launchctl.waitForFinished(1000)) {
            launchctl.kill();
            launchctl.waitForFinished(1000);
        }
        return false;
    }
    if (launchctl.exitStatus() != QProcess::NormalExit || launchctl.exitCode() != 0) {
        qWarning("[SentrelCtrl] launchctl %s failed: exit status %d", qPrintable(verb),
                 launchctl.exitStatus() == QProcess::NormalExit ? launchctl.exitCode() : -1);
        return false;
    }
    return true;
}

void SentrelCtrl::cancelJobCommands()
{
    cancelled = true;
}

bool SentrelCtrl::startMonitaring()
{
    // The monitor is kept after a stop, so monitoring can be started only once per object.
    if (monitoringThread.isRunning() || monitor)
        return false;
    monitor = new SentrelMonitoring(processName, checkIntervalMs, commandWaitMs);
    monitor->moveToThread(&monitoringThread);
    connect(monitor, &SentrelMonitoring::signalGetStatus, this, &SentrelCtrl::aceptStatus);
    monitoringThread.start();
    // Queued, so that start creates its timer in the worker thread.
    QMetaObject::invokeMethod(monitor, &SentrelMonitoring::start, Qt::QueuedConnection);
    return true;
}

// Must not be called from the monitoring thread, where the blocking call would wait for itself.
bool SentrelCtrl::stopMonitaring()
{
    if (!monitoringThread.isRunning() || !monitor)
        return false;
    // Waits for a check in progress, so no result arrives after this.
    QMetaObject::invokeMethod(monitor, &SentrelMonitoring::stop, Qt::BlockingQueuedConnection);
    return true;
}

int SentrelCtrl::getCurrentServiceState()
{
    QMutexLocker locker(&stateLock);
    return currentState;
}

void SentrelCtrl::aceptStatus(int status)
{
    // The signal goes out with the lock held and before the new value is stored, so a directly
    // connected slot must not call getCurrentServiceState. The state begins as 0, so a first
    // result of 0 is not signalled.
    QMutexLocker locker(&stateLock);
    if (status == currentState)
        return;
    qInfo("[SentrelCtrl] acceptStatus - Service State Changed. status=%d", status);
    emit notifyServiceStatus(status);
    currentState = status;
}
