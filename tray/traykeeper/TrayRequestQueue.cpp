#include "TrayRequestQueue.h"

#include <QDeadlineTimer>

TrayRequestQueue::TrayRequestQueue(const QString &name) : context(new QObject())
{
    thread.setObjectName(name);
    context->moveToThread(&thread);
    thread.start();
}

TrayRequestQueue::~TrayRequestQueue()
{
    stop(0);
    delete context;
}

bool TrayRequestQueue::post(std::function<void()> work)
{
    if (!accepting)
        return false;
    return QMetaObject::invokeMethod(
        context,
        [this, work = std::move(work)] {
            if (!accepting)
                return;
            ++running;
            work();
            --running;
        },
        Qt::QueuedConnection);
}

void TrayRequestQueue::stop(int waitMs)
{
    accepting = false;
    if (!thread.isRunning())
        return;
    // Ending the event loop under a request would make its wait spin until
    // its own deadline, so a running item is given its chance first.
    QDeadlineTimer deadline(waitMs);
    while (running > 0 && !deadline.hasExpired())
        QThread::msleep(10);
    thread.quit();
    // An idle loop ends at once; the floor only keeps an expired deadline
    // from cutting that short.
    if (!thread.wait(QDeadlineTimer(qMax<qint64>(deadline.remainingTime(), 1000)))) {
        qWarning("Traykeeper: %s still waits for the agent; cut off",
                 qPrintable(thread.objectName()));
        thread.terminate();
        thread.wait();
    }
}
