#pragma once

#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThread;

// Runs a component's long jobs one after the other on a thread of their own,
// so that the main thread keeps watching the UPS meanwhile. A job has three
// steps: prepare runs on the runner's thread when the job's turn comes (it
// may read the component's state; it answers Again to be called once more on
// a later turn of the event loop, so that long preparations go in short
// slices, and Failed to skip the work), work runs on the job thread and must
// touch nothing the main thread uses, and done runs on the runner's thread
// again with work's result (or -1 when prepare failed). Going away cancels:
// the running work sees cancelled() and should stop soon, the runner waits
// for it, and queued jobs are dropped without done.
class JobRunner : public QObject
{
    Q_OBJECT

public:
    enum class Prepared
    {
        Ready,
        Again,
        Failed
    };
    using Prepare = std::function<Prepared()>;
    using Work = std::function<int()>;
    using Done = std::function<void(int result)>;

    // Jobs and the programs they run yield the processor to the agent's
    // other threads.
    static constexpr int JOB_NICENESS = 10;

    // Jobs a console may have waiting in one runner; more are refused.
    static constexpr int MAX_QUEUED_JOBS = 4;

    explicit JobRunner(QObject *parent = nullptr);
    ~JobRunner() override;

    // owner names whom the job is for, so that its queued jobs can be
    // dropped when it has gone.
    void post(Prepare prepare, Work work, Done done, std::string owner = std::string());
    // Drops the queued jobs of owner (not the one being worked on) without
    // their done step; how many.
    int dropQueued(const std::string &owner);
    // The job's steps at once on the calling thread, for callers that have
    // to have the result now.
    static int runNow(const Prepare &prepare, const Work &work, const Done &done);
    // A prepare step that is done in one go.
    static Prepare once(std::function<bool()> prepare);
    // Prepare steps one after the other; the first that fails ends it.
    static Prepare sequence(std::vector<Prepare> steps);

    // A job is being prepared or worked on.
    bool isBusy() const { return m_active; }
    int queued() const { return int(m_queue.size()); }

    // In a job's work: true once its runner is being destroyed.
    static bool cancelled();

private:
    struct Job
    {
        Prepare prepare;
        Work work;
        Done done;
        std::string owner;
    };

    void startNext();
    void prepareCurrent();
    void startWork();
    void finish();

    std::deque<Job> m_queue;
    Job m_current;
    bool m_active = false;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<int> m_result;
};
