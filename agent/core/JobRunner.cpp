#include "JobRunner.h"

#include <QThread>

namespace {
thread_local std::atomic<bool> *jobCancel = nullptr;
}

JobRunner::JobRunner(QObject *parent) : QObject(parent) {}

JobRunner::~JobRunner()
{
    m_queue.clear();
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void JobRunner::post(Prepare prepare, Work work, Done done)
{
    m_queue.push_back(Job{std::move(prepare), std::move(work), std::move(done)});
    if (!m_thread)
        startNext();
}

int JobRunner::runNow(const Prepare &prepare, const Work &work, const Done &done)
{
    const int result = (!prepare || prepare()) ? work() : -1;
    if (done)
        done(result);
    return result;
}

bool JobRunner::cancelled()
{
    return jobCancel != nullptr && jobCancel->load();
}

void JobRunner::startNext()
{
    while (!m_queue.empty() && !m_thread) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        if (job.prepare && !job.prepare()) {
            if (job.done)
                job.done(-1);
            continue;
        }
        m_cancel = std::make_shared<std::atomic<bool>>(false);
        m_result = std::make_shared<int>(-1);
        m_runningDone = std::move(job.done);
        auto cancel = m_cancel;
        auto result = m_result;
        Work work = std::move(job.work);
        m_thread = QThread::create([work, cancel, result] {
            jobCancel = cancel.get();
            *result = work();
            jobCancel = nullptr;
        });
        // Queued to this object's thread, which is where done must run.
        connect(m_thread, &QThread::finished, this, &JobRunner::finish, Qt::QueuedConnection);
        m_thread->start();
    }
}

void JobRunner::finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const int result = *m_result;
    Done done = std::move(m_runningDone);
    m_runningDone = nullptr;
    if (done)
        done(result);
    startNext();
}
