#include "FileWorkThread.h"

#include "DeferredReply.h"

#include <QMutexLocker>

FileWorkThread::FileWorkThread(const QString &name) : m_worker(new QObject)
{
    m_thread.setObjectName(name);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

FileWorkThread::~FileWorkThread()
{
    // Posted entries are written, not dropped.
    waitForPosted();
    m_thread.quit();
    m_thread.wait();
    // Its thread has ended: the work still queued goes with it.
    delete m_worker;
}

void FileWorkThread::waitForPosted()
{
    if (m_posted.load() > 0)
        QMetaObject::invokeMethod(
            m_worker, [] {}, Qt::BlockingQueuedConnection);
}

std::string FileWorkThread::runLocked(const Work &work)
{
    QMutexLocker locker(&m_lock);
    return work();
}

std::string FileWorkThread::answer(Work work, Then then)
{
    if (!DeferredReply::available()) {
        // After the posted work: the queue's order is what the callers saw.
        waitForPosted();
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

void FileWorkThread::post(std::function<void()> work, std::function<void()> done)
{
    ++m_posted;
    QMetaObject::invokeMethod(
        m_worker,
        [this, work = std::move(work), done = std::move(done)] {
            runLocked([&work] {
                work();
                return std::string();
            });
            --m_posted;
            if (done)
                QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
