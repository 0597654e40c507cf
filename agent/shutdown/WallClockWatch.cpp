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

WallClockWatch::WallClockWatch(std::function<void()> onStep)
    : onStep(std::move(onStep)), offset(ScheduleClock::nowMs() - ScheduleClock::steadyMs())
{
    timer = new QTimer(this);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, this, [this] { look(); });
    timer->start();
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
    delete notifier;
    if (timerFd >= 0)
        ::close(timerFd);
#endif
}

void WallClockWatch::look()
{
    const long long now = ScheduleClock::nowMs() - ScheduleClock::steadyMs();
    if (std::llabs(now - offset) < STEP_MS)
        return;
    offset = now;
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
    offset = ScheduleClock::nowMs() - ScheduleClock::steadyMs();
    onStep();
}
