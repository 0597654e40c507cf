/*
 * Finds out with pgrep whether a named process runs and signals the result after each check. A
 * single-shot timer is armed again only when a check has ended. The slots share the timer and a
 * plain stopped flag, so they must run in the thread the object lives in; once stopped, it does
 * not start again.
 */
#include "SentrelMonitoring.h"

#include "HelperProgram.h"

#include <QProcess>
#include <QTimer>

#include <unistd.h>

SentrelMonitoring::SentrelMonitoring(QString name, int intervalMs, int checkWaitMs, QObject *parent)
    : QObject(parent), processName(std::move(name)), intervalMs(intervalMs),
      checkWaitMs(checkWaitMs)
{
}

void SentrelMonitoring::start()
{
    if (stopped || checkTimer)
        return;
    checkTimer = new QTimer(this);
    checkTimer->setSingleShot(true);
    connect(checkTimer, &QTimer::timeout, this, &SentrelMonitoring::runCheck);
    checkTimer->start(intervalMs);
}

void SentrelMonitoring::stop()
{
    stopped = true;
    if (checkTimer)
        checkTimer->stop();
}

void SentrelMonitoring::runCheck()
{
    if (stopped)
        return;
    emit signalGetStatus(getServiceState());
    if (!stopped && checkTimer)
        checkTimer->start(intervalMs);
}

int SentrelMonitoring::getServiceState()
{
    // Only processes of our own user count: another user's program of the
    // same name is not the agent.
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-x"), QStringLiteral("-u"),
                                          QString::number(::geteuid()), processName});
    if (!pgrep.waitForStarted(checkWaitMs)) {
        HelperProgram::reportIfMissing(QStringLiteral("pgrep"), QStringLiteral("procps"),
                                       QStringLiteral("the tray is told the agent is not running"));
        return 0;
    }
    // On a timeout the child is killed and reaped before the QProcess goes out of scope.
    if (!pgrep.waitForFinished(checkWaitMs)) {
        pgrep.kill();
        pgrep.waitForFinished(1000);
        return 0;
    }
    QByteArray output = pgrep.readAllStandardOutput();
    const int zero = output.indexOf('\0');
    if (zero >= 0)
        output.truncate(zero);
    // pgrep prints the matching process IDs, so empty output means no match.
    return output.trimmed().isEmpty() ? 0 : 1;
}
