#pragma once

#include <QTimer>

#include <functional>
#include <memory>

class ICommu;
class MonotonicClock;
class UPSStopOrder;

// The OS shutdown call of the running shutdown sequence. It may be held
// while the UPS holds no order known to keep the output on after it: the
// hold tries again on a timer of its own (main thread, one shot), which a
// new call or the sequence's end stops. Once sent, the OS controller runs
// the command as a watched child and its result comes back here later.
class SequenceOSCall
{
public:
    // What the OS controller made of the call.
    enum class Sent
    {
        Running,   // the command runs; its result follows
        Succeeded, // it has ended with status 0
        Failed,    // it failed, or the call was refused
    };

    // holdMs: how long a call may be held; answerWaitMs: how long taking the
    // orders back may wait for the UPS's answer. retry runs when a hold ends
    // with the call still pending; ended(ok) with a running command's result.
    SequenceOSCall(ICommu *commu, const MonotonicClock *clock,
                   std::shared_ptr<const UPSStopOrder> stopOrder, long long holdMs,
                   long long answerWaitMs, std::function<void()> retry,
                   std::function<void(bool ok)> ended);
    SequenceOSCall(const SequenceOSCall &) = delete;
    SequenceOSCall &operator=(const SequenceOSCall &) = delete;

    // A call is due; one still held is replaced, its hold stopped.
    void start(bool urgent, int mode);
    bool urgent() const { return m_urgent; }
    // Whether the due call may still be held: its hold time has not run out.
    bool mayHold() const;
    // Holds the due call, to be tried again laterMs from now.
    void holdFor(long long laterMs);
    // The sequence ended: a call still held is never made.
    void drop();
    // A command sent earlier runs still.
    bool commandRuns() const { return m_running; }
    // Sends the due call; the command gets osSeconds at most.
    Sent send(int osSeconds);

private:
    // How long the command may run before it counts as failed.
    int boundMs(int osSeconds) const;
    void armHold();
    void holdTick();
    void commandEnded(int rc);

    ICommu *m_commu;
    const MonotonicClock *m_clock;
    std::shared_ptr<const UPSStopOrder> m_stopOrder;
    long long m_holdMs;
    long long m_answerWaitMs;
    std::function<void()> m_retry;
    std::function<void(bool)> m_ended;
    bool m_pending = false;
    bool m_urgent = false;
    int m_mode = 0;
    long long m_holdUntilMs = 0;
    long long m_retryAtMs = 0;
    bool m_running = false;
    QTimer m_hold;
    // Gone with the call: a command's result after that finds nobody.
    std::shared_ptr<char> m_liveness = std::make_shared<char>();
};
