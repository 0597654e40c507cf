#include "TrayRequestQueue.h"

#include <QDeadlineTimer>

#include <algorithm>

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

bool TrayRequestQueue::post(std::function<void()> work, int kind)
{
    if (!accepting)
        return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        const bool sameKindWaits =
            kind != kNoKind && std::any_of(pending.cbegin(), pending.cend(),
                                           [kind](const Item &item) { return item.kind == kind; });
        if (sameKindWaits || pending.size() >= kMaxPending) {
            qWarning("Traykeeper: %s: a request was dropped (%s)", qPrintable(thread.objectName()),
                     sameKindWaits ? "one of its kind waits already" : "too many wait");
            return false;
        }
        pending.push_back({std::move(work), kind});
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
            work = std::move(pending.front().work);
            pending.pop_front();
        }
        busy = true;
        work();
        busy = false;
    }
    draining = false;
}

void TrayRequestQueue::stop(int waitMs, const std::function<void()> &cancelRunning)
{
    accepting = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.clear();
    }
    if (!thread.isRunning())
        return;
    // A running item is given its chance to finish first.
    QDeadlineTimer deadline(waitMs);
    while (busy && !deadline.hasExpired())
        QThread::msleep(10);
    if (busy) {
        qWarning("Traykeeper: %s is still busy; its work is ended",
                 qPrintable(thread.objectName()));
        if (cancelRunning)
            cancelRunning();
    }
    // Quitting the loop also ends the wait of an agent request under way.
    thread.quit();
    thread.wait();
}
