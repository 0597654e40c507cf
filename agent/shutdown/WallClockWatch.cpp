/*
 * Tracks the difference between the wall clock and the monotonic clock and calls onStep once a
 * change in it has settled. Two paths lead into seen(): a timerfd that becomes readable on Linux,
 * and holds() when the owner asks. seen() notes the difference and restarts the one-shot timer;
 * settleLook() then either starts over or accepts the new difference and calls the owner back.
 */
#include "WallClockWatch.h"

#include "ScheduleClock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

WallClockWatch::WallClockWatch(std::function<void()> onStep, int settleMs)
    : onStep(std::move(onStep)), actedOffset(offsetNow()), seenOffset(actedOffset)
{
    settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(settleMs);
    QObject::connect(settle, &QTimer::timeout, this, [this] { settleLook(); });
#ifdef __linux__
    timerFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd >= 0) {
        notifier = new QSocketNotifier(timerFd, QSocketNotifier::Read, this);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [this] { kernelReported(); });
        armKernelWatch();
    }
#endif
}

WallClockWatch::~WallClockWatch()
{
#ifdef __linux__
    // The notifier goes first, as it must not watch a descriptor that is already closed.
    delete notifier;
    if (timerFd >= 0)
        ::close(timerFd);
#endif
}

long long WallClockWatch::offsetNow()
{
    return ScheduleClock::nowMs() - ScheduleClock::steadyMs();
}

bool WallClockWatch::holds()
{
    if (settle->isActive())
        return false;
    if (std::llabs(offsetNow() - actedOffset) < STEP_MS)
        return true;
    seen();
    return false;
}

void WallClockWatch::seen()
{
    seenOffset = offsetNow();
    settle->start();
}

void WallClockWatch::settleLook()
{
    // With STEP_MS at 1000, an offset of 5000 after one of 3000 waits again, while 3400 after 3000
    // is accepted. actedOffset is not compared here, so a reported clock set that was undone
    // meanwhile still calls onStep.
    const long long offset = offsetNow();
    // Moved again since the last look: not yet where it will stay.
    if (std::llabs(offset - seenOffset) >= STEP_MS) {
        seen();
        return;
    }
    actedOffset = offset;
    onStep();
}

void WallClockWatch::armKernelWatch()
{
#ifdef __linux__
    // An expiry far ahead that never comes: the timer exists to be cancelled
    // when the clock is set.
    struct itimerspec spec = {};
    spec.it_value.tv_sec = ::time(nullptr) + 10L * 365 * 24 * 3600;
    if (::timerfd_settime(timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) !=
        0)
        notifier->setEnabled(false);
#endif
}

void WallClockWatch::kernelReported()
{
#ifdef __linux__
    uint64_t expirations = 0;
    // ECANCELED: the clock was set; read again after re-arming.
    (void)!::read(timerFd, &expirations, sizeof expirations);
    armKernelWatch();
#endif
    seen();
}
