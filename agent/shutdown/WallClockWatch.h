#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

// Tells when the wall clock has been stepped against the monotonic clock (an
// NTP step, "date -s", a restored virtual machine). The kernel reports a set
// of the clock at once; the owner also asks, whenever one of its own timers
// comes, whether the two clocks still stand as they did. A step is passed on
// only once it holds: a second look, SETTLE_MS later, finds the clock where
// the first one did, so two quick steps are taken as their sum. No timer of
// its own runs while the clock stands still.
class WallClockWatch : public QObject
{
public:
    // settleMs: the time between the two looks (tests shorten it).
    explicit WallClockWatch(std::function<void()> onStep, int settleMs = SETTLE_MS);
    ~WallClockWatch() override;
    WallClockWatch(const WallClockWatch &) = delete;
    WallClockWatch &operator=(const WallClockWatch &) = delete;

    // Whether the wall clock stands where it stood when last passed on; a
    // step found here is passed on once it holds, and until then this is
    // false.
    bool holds();

    // Steps smaller than this are rounding, not a new time.
    static constexpr long long STEP_MS = 1000;
    static constexpr int SETTLE_MS = 1500;

private:
    static long long offsetNow();
    void seen();
    void settleLook();
    void armKernelWatch();
    void kernelReported();

    std::function<void()> onStep;
    long long actedOffset = 0; // wall minus monotonic when last passed on
    long long seenOffset = 0;  // the same at the look before the pending one
    QTimer *settle = nullptr;
    int timerFd = -1;
    QSocketNotifier *notifier = nullptr;
};
