#pragma once

#include <QDeadlineTimer>
#include <QProcess>

// A program the agent runs (zip, unzip, the PDF writer, a script's
// terminal): it starts in a session of its own, so it has no controlling
// terminal to prompt on even when the agent was started from one. A helper
// reads /dev/null unless the caller gives it another input, and runs at a
// lower processor priority than the agent; a terminal keeps its input pipe
// and the agent's priority, as it is part of the shutdown. Its waits give up
// at their deadline and as soon as the job they run in is cancelled (the
// agent stopping), and a child that outlives them is killed and reaped. A
// child dies with the agent however the agent ends (the kernel kills it),
// and is listed in the helper run file while it runs.
class ChildProcess : public QProcess
{
public:
    enum Kind
    {
        Helper,
        Terminal
    };

    explicit ChildProcess(QObject *parent = nullptr) : ChildProcess(Helper, parent) {}
    explicit ChildProcess(Kind kind, QObject *parent = nullptr);
    ~ChildProcess() override;

    // Waits until the child has started; false when it could not.
    bool waitStarted(const QDeadlineTimer &deadline);
    // Waits until the child has ended by itself; false at the deadline or
    // on cancellation, and the child is killed then.
    bool waitFinished(const QDeadlineTimer &deadline);
    // Waits for output to read, at most until the deadline or a
    // cancellation; false when none came.
    bool waitReadable(const QDeadlineTimer &deadline);
    // A normal exit with status 0.
    bool succeeded() const;
    // Kills the child and reaps it.
    void stop();

protected:
    void setupChildProcess() override;

private:
    void forget();

    Kind m_kind;
    // Taken before the fork: the child compares it with its parent.
    qint64 m_agentPid;
    qint64 m_recordedPid = 0;
};
