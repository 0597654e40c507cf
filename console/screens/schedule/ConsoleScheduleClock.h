#pragma once

#include <QDateTime>

#include <functional>

// The console's wall clock for the schedule screens: every "today" and "now"
// they use comes from here, so a test can fix the date.
class ConsoleScheduleClock
{
public:
    using Source = std::function<QDateTime()>;

    // Local date and time, seconds and milliseconds dropped.
    static QDateTime now();
    static QDate today() { return now().date(); }
    // An empty source brings back the system clock.
    static void setSource(Source source);

private:
    static Source &source();
};
