#include "SentrelCtrl.h"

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
    stopMonitaring();
    if (monitoringThread.isRunning()) {
        monitoringThread.quit();
        monitoringThread.wait();
    }
    delete monitor;
}

bool SentrelCtrl::setJobLabel(const QString &label)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!allowed.match(label).hasMatch() || label.startsWith('.') || label.startsWith('-')) {
        qWarning("[SentrelCtrl] job label refused: %s", qPrintable(label));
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
    if (jobLabel.isEmpty())
        return false;
    return QProcess::startDetached(kLaunchctl, {QStringLiteral("unload"), jobFilePath()});
}

bool SentrelCtrl::runJobCommand(const QString &verb)
{
    if (jobLabel.isEmpty())
        return false;
    if (cancelled)
        return false;
    QProcess launchctl;
    launchctl.start(kLaunchctl, {verb, jobFilePath()});
    if (!launchctl.waitForStarted(commandWaitMs)) {
        qWarning("[SentrelCtrl] launchctl %s could not be started", qPrintable(verb));
        return false;
    }
    // Waited for in short steps, so that a stopping daemon can end it.
    constexpr int kStepMs = 50;
    QElapsedTimer running;
    running.start();
    while (!launchctl.waitForFinished(kStepMs) && launchctl.state() != QProcess::NotRunning) {
        if (!cancelled && running.elapsed() < commandWaitMs)
            continue;
        if (cancelled)
            qWarning("[SentrelCtrl] launchctl %s ended: the daemon stops", qPrintable(verb));
        else
            qWarning("[SentrelCtrl] launchctl %s did not end within %d ms; killed",
                     qPrintable(verb), commandWaitMs);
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
    if (monitoringThread.isRunning() || monitor)
        return false;
    monitor = new SentrelMonitoring(processName, checkIntervalMs, commandWaitMs);
    monitor->moveToThread(&monitoringThread);
    connect(monitor, &SentrelMonitoring::signalGetStatus, this, &SentrelCtrl::aceptStatus);
    monitoringThread.start();
    QMetaObject::invokeMethod(monitor, &SentrelMonitoring::start, Qt::QueuedConnection);
    return true;
}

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
    QMutexLocker locker(&stateLock);
    if (status == currentState)
        return;
    qInfo("[SentrelCtrl] acceptStatus - Service State Changed. status=%d", status);
    emit notifyServiceStatus(status);
    currentState = status;
}
