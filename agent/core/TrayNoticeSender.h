#pragma once

#include <QString>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

// Sends the tray daemon the notices it does not answer with data (events, the
// UPS status, the countdown) on a thread of its own, in the order they were
// given, so that reaching the daemon's socket (a path to look up, a daemon
// that may be slow to answer) never holds the thread that watches the UPS.
// At most BACKLOG notices wait; one refused beyond them is counted and said
// once in the diagnostic log. Notices still waiting when it is destroyed go
// unsent: the daemon learns the agent stopped from its own link.
class TrayNoticeSender
{
public:
    static constexpr size_t BACKLOG = 256;
    // The daemon answers a notice at once; this bounds a hung one.
    static constexpr int NOTICE_TIMEOUT_MS = 5000;

    explicit TrayNoticeSender(const QString &serverName);
    ~TrayNoticeSender();
    TrayNoticeSender(const TrayNoticeSender &) = delete;
    TrayNoticeSender &operator=(const TrayNoticeSender &) = delete;

    void send(const QVariant &notice);

private:
    void run();

    const QString serverName;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<QVariant> queued;
    unsigned long long refused = 0;
    bool stopping = false;
    std::unique_ptr<QThread> thread;
};
