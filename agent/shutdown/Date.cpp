/*
 * Converts between calendar fields and a day number, and does date arithmetic on either. The
 * parser, AddYear and AddMonth set fields first and then call Validate, which derives days and
 * dayOfWeek only from fields that pass. SetDays goes the other way, from a day number to fields.
 * Comparisons use days alone.
 */
#include "Date.h"

#include "MessageGrammar.h"

#include <climits>
#include <cstdio>

namespace {
const int DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

Date::Date(int y, int m, int d) : year(y), month(m), day(d)
{
    Validate();
}

Date::Date(char **text)
{
    ParseDate(text);
}

bool Date::IsLeapYear(int y)
{
    return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

int Date::DaysOfMonth(int y, int m)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    if (m == 2 && IsLeapYear(y))
        return 29;
    return lengths[m - 1];
}

long long Date::dayNumber() const
{
    const long long y = year;
    long long n = static_cast<long long>(day) +
                  DAYS_BEFORE_MONTH[(month >= 1 && month <= 12) ? month - 1 : 0] + 365 * y + y / 4 -
                  y / 100 + y / 400;
    // The leap terms above already count this year's own leap day, which January and February have
    // not reached: 0000-01-01 gives 1 - 1 = 0.
    if (IsLeapYear(year) && month <= 2)
        --n;
    return n;
}

int Date::CalcDays() const
{
    return static_cast<int>(dayNumber());
}

bool Date::Validate()
{
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysOfMonth(year, month))
        return false;
    // Years come from outside; a day number that does not fit is no date.
    if (dayNumber() > INT_MAX)
        return false;
    days = CalcDays();
    dayOfWeek = weekdayBit(days);
    return true;
}

void Date::SetDays(int n)
{
    // Estimate of n / 365.25, never above the true year for n >= 0.
    int y = static_cast<int>((static_cast<long long>(n) * 376287347LL * 4) >> 39);
    int rest = n - Date(y, 1, 1).days;
    while (rest < 0) {
        --y;
        rest = n - Date(y, 1, 1).days;
    }
    // An estimate one year low is made good here: 739251 gives 2023 and rest 365, and twelve
    // months later the loop stands at 2024-01-01.
    int m = 1;
    for (;;) {
        const int length = DaysOfMonth(y, m);
        if (rest < length)
            break;
        rest -= length;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    year = y;
    month = m;
    day = rest + 1;
    Validate();
}

bool Date::AddYear(int k)
{
    year += k;
    return Validate();
}

bool Date::AddMonth(int k)
{
    const int m = month + k;
    if (m > 12) {
        // m - 1 keeps December in its year: 24 gives one year and month 12, 25 two years and month
        // 1.
        year += (m - 1) / 12;
        month = (m - 1) % 12 + 1;
    } else {
        month = m; // 0 or below is kept as it is and fails validation
    }
    return Validate();
}

// Counts from the last valid day number: 2023-01-31 plus a month is invalid, and a day added then
// gives 2023-02-01.
bool Date::AddDay(int k)
{
    SetDays(days + k);
    return Validate();
}

bool Date::ParseDate(char **text)
{
    parameter v[4];
    char *p = *text;
    if (Parse(&p, "%n-%n-%n", v, nullptr) != 0)
        return false;
    *text = p;
    year = static_cast<int>(v[0].value.number);
    month = static_cast<int>(v[1].value.number);
    day = static_cast<int>(v[2].value.number);
    return Validate();
}

std::string Date::ToString() const
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}
