#pragma once

#include <string>

// A calendar date counted as days since 0000-01-01 of the proleptic Gregorian
// calendar. The fields are never corrected: a date made invalid by arithmetic
// keeps its fields and its last valid day number.
class Date
{
public:
    Date() = default;
    Date(int year, int month, int day);
    explicit Date(char **text);
    virtual ~Date() = default;
    Date(const Date &) = default;
    Date &operator=(const Date &) = default;

    virtual bool AddYear(int k);
    virtual bool AddMonth(int k);
    virtual bool AddDay(int k);

    bool Validate();
    bool SetDayOfWeek() { return Validate(); }
    void SetDays(int n);
    bool ParseDate(char **text);
    std::string ToString() const;

    int GetDays() const { return days; }
    int CalcDays() const;
    int GetDayOfWeek() const { return weekdayBit(days); }
    int DaysOfMonth() const { return DaysOfMonth(year, month); }
    static bool IsLeapYear(int year);
    static int DaysOfMonth(int year, int month);
    static int weekdayBit(int dayNumber) { return 1 << ((dayNumber % 7 + 5) % 7); }

    bool operator==(const Date &o) const { return days == o.days; }
    bool operator!=(const Date &o) const { return days != o.days; }
    bool operator<(const Date &o) const { return days < o.days; }
    bool operator>(const Date &o) const { return days > o.days; }
    bool operator<=(const Date &o) const { return days <= o.days; }
    bool operator>=(const Date &o) const { return days >= o.days; }

    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 128; // no weekday until first validated
    int days = 0;

protected:
    long long dayNumber() const;
};
