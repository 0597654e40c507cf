#include "LogStoreThread.h"

#include "DeferredReply.h"

#include <QMutexLocker>

LogStoreThread::LogStoreThread(const QString &name) : m_worker(new QObject)
{
    m_thread.setObjectName(name);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

LogStoreThread::~LogStoreThread()
{
    m_thread.quit();
    m_thread.wait();
    // Its thread has ended: the work still queued goes with it.
    delete m_worker;
}

std::string LogStoreThread::runLocked(const Work &work)
{
    QMutexLocker locker(&m_lock);
    return work();
}

std::string LogStoreThread::answer(Work work, Then then)
{
    if (!DeferredReply::available()) {
        const std::string reply = runLocked(work);
        if (then)
            then(reply);
        return reply;
    }
    DeferredReply::Completion completion = DeferredReply::take();
    QMetaObject::invokeMethod(
        m_worker,
        [this, work = std::move(work), then = std::move(then), completion = std::move(completion)] {
            const std::string reply = runLocked(work);
            // Answered on the main thread, where the console's request
            // waits; dropped if this object has gone meanwhile.
            QMetaObject::invokeMethod(
                this,
                [reply, then, completion] {
                    completion(reply);
                    if (then)
                        then(reply);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return std::string();
}
