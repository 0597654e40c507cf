/*
 * Keeps the books of a script run on the caller's thread while a ScriptBotRunner does the work on
 * m_thread. Work goes out through post() as queued calls, and the runner's signals come back to
 * runError(), runFailed() and runDrained(). The run number and the ticket tell current notices
 * from stale ones. finish() or stop() then publishes the collected result.
 */
#include "QueuedScriptExec.h"

#include "ScriptBotRunner.h"

QueuedScriptExec::QueuedScriptExec(QObject *parent) : QObject(parent), m_runner(new ScriptBotRunner)
{
    m_thread.setObjectName(QStringLiteral("script runner"));
    m_runner->moveToThread(&m_thread);
    // The runner and its bot go on their own thread, after its last event.
    connect(&m_thread, &QThread::finished, m_runner, &QObject::deleteLater);
    connect(m_runner, &ScriptBotRunner::error, this, &QueuedScriptExec::runError);
    connect(m_runner, &ScriptBotRunner::failed, this, &QueuedScriptExec::runFailed);
    connect(m_runner, &ScriptBotRunner::drained, this, &QueuedScriptExec::runDrained);
    m_thread.start();
}

QueuedScriptExec::~QueuedScriptExec()
{
    m_thread.quit();
    m_thread.wait();
}

bool QueuedScriptExec::start(QList<ScriptSetting> settings)
{
    return start(settings, EventRun);
}

bool QueuedScriptExec::start(const QList<ScriptSetting> &settings, RunKind kind)
{
    if (isRunning())
        return false;
    m_kind = kind;
    m_runSuccess = true;
    m_runError.clear();
    // An empty list finishes at once: scriptExecFinished() is emitted before start() returns true,
    // so listeners must be connected beforehand.
    if (settings.isEmpty()) {
        finish();
        return true;
    }
    ++m_run;
    m_ticket = 0;
    m_busy = true;
    post(settings, false);
    return true;
}

bool QueuedScriptExec::runNext(const QList<ScriptSetting> &settings)
{
    if (!isRunning())
        return false;
    post(settings, true);
    return true;
}

bool QueuedScriptExec::isRunning() const
{
    return m_busy;
}

// Frees the queue without waiting for the runner and without scriptExecFinished(); the result is
// whatever the run had gathered so far. A start() right after is posted behind this stop, so the
// runner sees them in order.
void QueuedScriptExec::stop()
{
    if (m_busy) {
        ScriptBotRunner *runner = m_runner;
        const quint64 run = m_run;
        QMetaObject::invokeMethod(
            m_runner, [runner, run] { runner->stop(run); }, Qt::QueuedConnection);
    }
    m_busy = false;
    m_lastError = m_runError;
    m_success = m_runSuccess;
    m_runSuccess = true;
    m_runError.clear();
}

void QueuedScriptExec::post(const QList<ScriptSetting> &settings, bool inFront)
{
    ScriptBotRunner *runner = m_runner;
    const quint64 run = m_run;
    // With a start as ticket 1 and a runNext() as ticket 2, a drained notice for ticket 1 leaves
    // the run busy.
    const quint64 ticket = ++m_ticket;
    QMetaObject::invokeMethod(
        m_runner,
        [runner, run, ticket, settings, inFront] { runner->take(run, ticket, settings, inFront); },
        Qt::QueuedConnection);
}

void QueuedScriptExec::runError(quint64 run, const QString &text)
{
    if (m_busy && run == m_run)
        m_runError += text + QStringLiteral("\r\n");
}

void QueuedScriptExec::runFailed(quint64 run)
{
    if (m_busy && run == m_run)
        m_runSuccess = false;
}

void QueuedScriptExec::runDrained(quint64 run, quint64 ticket)
{
    // Work posted after the runner emptied is still on its way.
    if (m_busy && run == m_run && ticket == m_ticket)
        finish();
}

void QueuedScriptExec::finish()
{
    // State is settled before the signal, so a slot may read the result or start another run.
    m_busy = false;
    m_lastError = m_runError;
    m_success = m_runSuccess;
    emit scriptExecFinished();
}
