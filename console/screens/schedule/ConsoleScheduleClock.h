#pragma once

#include <QDateTime>

// The schedule screens' "now" and "today": the console clock to the minute,
// as schedules are kept.
class ConsoleScheduleClock
{
public:
    // Local date and time, seconds and milliseconds dropped.
    static QDateTime now();
    static QDate today() { return now().date(); }
};
