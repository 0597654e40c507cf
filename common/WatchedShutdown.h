#pragma once

#include <QObject>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

// Runs the system's shutdown command (SystemShutdown) in a child that the
// event loop of the calling thread watches, so that thread keeps serving
// while the command runs. A command that has not ended at its bound counts
// as failed: it is ended then, with whatever it started, and reaped once it
// is gone.
class WatchedShutdown : public QObject
{
    Q_OBJECT

public:
    // What ended() reports for a command that had not ended at its bound.
    static constexpr int NOT_ENDED_IN_TIME = -2;

    explicit WatchedShutdown(QObject *parent = nullptr);
    // A command still running is left to run: it may be the shutdown that
    // ends this process.
    ~WatchedShutdown() override;
    WatchedShutdown(const WatchedShutdown &) = delete;
    WatchedShutdown &operator=(const WatchedShutdown &) = delete;

    // Starts the command, to be judged within boundMs; false when no child
    // could be created or the last one is not gone yet.
    bool start(int boundMs);
    // A child was started and is not reaped yet.
    bool running() const { return m_child > 0; }

signals:
    // Once for each start: the command's exit status (0 succeeded, 127 could
    // not be executed), -1 when it ended by a signal, or NOT_ENDED_IN_TIME.
    void ended(int status);

private:
    void reap();
    void boundPassed();
    void report(int status);

    pid_t m_child = -1;
    int m_pidFd = -1;
    QSocketNotifier *m_exitNotifier = nullptr;
    // Only where the kernel gives no descriptor for the child.
    QTimer m_exitPoll;
    QTimer m_bound;
    bool m_reported = true;
};
