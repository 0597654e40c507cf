#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

// Tells when the wall clock has been stepped against the monotonic clock (an
// NTP step, "date -s", a restored virtual machine). The kernel reports a set
// of the clock at once; a look every second at the distance between the two
// clocks also catches steps the kernel does not report.
class WallClockWatch : public QObject
{
public:
    explicit WallClockWatch(std::function<void()> onStep);
    ~WallClockWatch() override;
    WallClockWatch(const WallClockWatch &) = delete;
    WallClockWatch &operator=(const WallClockWatch &) = delete;

    // Steps smaller than this are rounding, not a new time.
    static constexpr long long STEP_MS = 1000;

private:
    void look();
    void armKernelWatch();
    void kernelReported();

    std::function<void()> onStep;
    long long offset = 0; // wall minus monotonic at the last look
    QTimer *timer = nullptr;
    int timerFd = -1;
    QSocketNotifier *notifier = nullptr;
};
