#pragma once

#include <QDeadlineTimer>
#include <QProcess>

// A helper program of the agent (zip, unzip, the PDF writer): it starts in a
// session of its own, so it has no controlling terminal to prompt on even
// when the agent was started from one, and reads /dev/null unless the caller
// gives it another input. Its waits give up at their deadline and as soon as
// the job they run in is cancelled (the agent stopping), and a child that
// outlives them is killed and reaped.
class ChildProcess : public QProcess
{
public:
    explicit ChildProcess(QObject *parent = nullptr);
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
};
