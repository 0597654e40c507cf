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
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(std::move(work));
    }
    return QMetaObject::invokeMethod(
        context, [this] { drain(); }, Qt::QueuedConnection);
}

void TrayRequestQueue::drain()
{
    // A request waiting for its reply runs a local event loop, which would
    // call this again: the outer call goes on with the queue afterwards.
    if (draining)
        return;
    draining = true;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (pending.empty() || !accepting)
                break;
            work = std::move(pending.front());
            pending.pop_front();
        }
        busy = true;
        work();
        busy = false;
    }
    draining = false;
}

void TrayRequestQueue::stop(int waitMs)
{
    accepting = false;
    if (!thread.isRunning())
        return;
    // Ending the event loop under a request would make its wait spin until
    // its own deadline, so a running item is given its chance first.
    QDeadlineTimer deadline(waitMs);
    while (busy && !deadline.hasExpired())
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
