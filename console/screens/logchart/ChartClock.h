#pragma once

#include <QDateTime>

#include <functional>

// The wall clock of the log charts: every "now" and "today" of the chart
// actions and windows comes from here, so a test can fix the moment.
class ChartClock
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
