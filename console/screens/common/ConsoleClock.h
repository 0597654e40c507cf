#pragma once

#include <QDateTime>

#include <functional>

// The console's wall clock: the screens that compute with "now" and "today"
// (schedules, log charts) take them from here, so a test can fix the moment.
class ConsoleClock
{
public:
    using Source = std::function<QDateTime()>;

    // Local date and time, to the millisecond.
    static QDateTime now();
    static QDate today() { return now().date(); }
    // An empty source brings back the system clock.
    static void setSource(Source source);

private:
    static Source &source();
};
