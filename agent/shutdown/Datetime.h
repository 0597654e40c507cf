#pragma once

#include "Date.h"

#include <string>

// A local wall-clock date and time to the minute, counted as minute numbers
// (day number * 1440 + hour * 60 + minute).
class Datetime : public Date
{
public:
    // The current local time of the scheduler's clock.
    Datetime();
    Datetime(int year, int month, int day, int hour, int minute);
    explicit Datetime(char **text);

    bool AddYear(int k) override;
    bool AddMonth(int k) override;
    bool AddDay(int k) override;

    void SetNow();
    bool Validate();
    bool ParseDatetime(char **text);
    std::string ToString() const;
    int CalcMinutes() const { return static_cast<int>(dayNumber() * 1440 + hour * 60LL + minute); }
    int GetMinutes() const { return minutes; }
    void SetMinutes(int m);
    void AddMinutes(int k) { SetMinutes(minutes + k); }

    bool operator==(const Datetime &o) const { return minutes == o.minutes; }
    bool operator!=(const Datetime &o) const { return minutes != o.minutes; }
    bool operator<(const Datetime &o) const { return minutes < o.minutes; }
    bool operator>(const Datetime &o) const { return minutes > o.minutes; }
    bool operator<=(const Datetime &o) const { return minutes <= o.minutes; }
    bool operator>=(const Datetime &o) const { return minutes >= o.minutes; }

    int hour = 0;
    int minute = 0;
    int minutes = 0;
};
