/*
 * Works through a queue of jobs one at a time. When nothing is active, post sets the cycle going:
 * startNext takes the front job, prepareCurrent repeats its first step until that is Ready or
 * Failed, startWork runs the work on a new QThread, and finish, back on the runner's thread, hands
 * over the result and calls startNext again. m_active stays true from startNext until just before
 * done. runNow takes a job through its steps without queue or thread.
 */
#include "JobRunner.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// One pointer per thread, set only while a job's work runs there; elsewhere it is null and
// cancelled() answers false.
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

void JobRunner::post(Prepare prepare, Work work, Done done, std::string owner)
{
    m_queue.push_back(Job{std::move(prepare), std::move(work), std::move(done), std::move(owner)});
    if (!m_active)
        startNext();
}

int JobRunner::dropQueued(const std::string &owner)
{
    // An empty owner is post's default, so jobs posted without one cannot be dropped by name.
    if (owner.empty())
        return 0;
    const auto before = m_queue.size();
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&owner](const Job &job) { return job.owner == owner; }),
                  m_queue.end());
    return int(before - m_queue.size());
}

int JobRunner::runNow(const Prepare &prepare, const Work &work, const Done &done)
{
    Prepared prepared = Prepared::Ready;
    if (prepare) {
        // No event loop turns between these slices, so prepare must not answer Again to wait for
        // an event.
        do
            prepared = prepare();
        while (prepared == Prepared::Again);
    }
    const int result = prepared == Prepared::Ready ? work() : -1;
    if (done)
        done(result);
    return result;
}

JobRunner::Prepare JobRunner::once(std::function<bool()> prepare)
{
    return [prepare] { return prepare() ? Prepared::Ready : Prepared::Failed; };
}

JobRunner::Prepare JobRunner::sequence(std::vector<Prepare> steps)
{
    // Shared by all copies of the returned function, so a later call resumes at the step that
    // answered Again: if step 0 is Ready and step 1 says Again, the next call starts at step 1.
    auto next = std::make_shared<size_t>(0);
    return [steps, next] {
        while (*next < steps.size()) {
            const Prepared prepared = steps[*next] ? steps[*next]() : Prepared::Ready;
            if (prepared != Prepared::Ready)
                return prepared;
            ++*next;
        }
        return Prepared::Ready;
    };
}

bool JobRunner::cancelled()
{
    return jobCancel != nullptr && jobCancel->load();
}

void JobRunner::startNext()
{
    if (m_active || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_active = true;
    prepareCurrent();
}

void JobRunner::prepareCurrent()
{
    const Prepared prepared = m_current.prepare ? m_current.prepare() : Prepared::Ready;
    if (prepared == Prepared::Again) {
        // The next slice after the events that came meanwhile.
        QTimer::singleShot(0, this, &JobRunner::prepareCurrent);
        return;
    }
    if (prepared == Prepared::Ready) {
        startWork();
        return;
    }
    // The runner is idle again before done runs, because done may call post. That post then starts
    // the front job itself, and the startNext below finds m_active set and returns.
    Done done = std::move(m_current.done);
    m_current = Job();
    m_active = false;
    if (done)
        done(-1);
    startNext();
}

void JobRunner::startWork()
{
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_result = std::make_shared<int>(-1);
    auto cancel = m_cancel;
    auto result = m_result;
    Work work = std::move(m_current.work);
    m_thread = QThread::create([work, cancel, result] {
        // Linux gives each thread a niceness of its own.
        const id_t thread = id_t(::syscall(SYS_gettid));
        ::setpriority(PRIO_PROCESS, thread, ::getpriority(PRIO_PROCESS, thread) + JOB_NICENESS);
        jobCancel = cancel.get();
        *result = work();
        jobCancel = nullptr;
    });
    // Queued to this object's thread, which is where done must run.
    connect(m_thread, &QThread::finished, this, &JobRunner::finish, Qt::QueuedConnection);
    m_thread->setObjectName(QStringLiteral("ConsoleJob"));
    m_thread->start();
}

void JobRunner::finish()
{
    if (!m_thread)
        return;
    // QThread emits finished shortly before the thread has really ended; wait must return before
    // the object is deleted and the result read.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const int result = *m_result;
    Done done = std::move(m_current.done);
    m_current = Job();
    m_active = false;
    if (done)
        done(result);
    startNext();
}
