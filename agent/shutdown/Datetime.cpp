/*
 * Extends the date with hour and minute and keeps minutes, the number comparisons use. Date's own
 * methods call Date::Validate, which knows nothing of minutes, so each Add method here runs the
 * date step and then this class's Validate to bring minutes up to date.
 */
#include "Datetime.h"

#include "MessageGrammar.h"
#include "ScheduleClock.h"

#include <climits>
#include <cstdio>
#include <ctime>

Datetime::Datetime()
{
    SetNow();
}

Datetime::Datetime(int y, int mo, int d, int h, int mi)
{
    year = y;
    month = mo;
    day = d;
    hour = h;
    minute = mi;
    Validate();
}

Datetime::Datetime(char **text)
{
    ParseDatetime(text);
}

void Datetime::SetNow()
{
    const time_t seconds = static_cast<time_t>(ScheduleClock::nowMs() / 1000);
    struct tm local = {};
    localtime_r(&seconds, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    Validate();
}

bool Datetime::Validate()
{
    if (!Date::Validate() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    // Minute numbers are 32-bit; a later time cannot be held.
    const long long m = static_cast<long long>(days) * 1440 + hour * 60 + minute;
    // INT_MAX / 1440 is 1491308 days, so times run out early in the year 4083.
    if (m > INT_MAX)
        return false;
    minutes = static_cast<int>(m);
    return true;
}

bool Datetime::AddYear(int k)
{
    Date::AddYear(k);
    return Validate();
}

bool Datetime::AddMonth(int k)
{
    Date::AddMonth(k);
    return Validate();
}

bool Datetime::AddDay(int k)
{
    Date::AddDay(k);
    return Validate();
}

bool Datetime::ParseDatetime(char **text)
{
    if (!ParseDate(text))
        return false;
    // The date is already taken here: if the time does not parse, text stays past the date and the
    // new date fields remain.
    parameter v[3];
    char *p = *text;
    if (Parse(&p, "%n:%n", v, nullptr) != 0)
        return false;
    *text = p;
    hour = static_cast<int>(v[0].value.number);
    minute = static_cast<int>(v[1].value.number);
    return Validate();
}

std::string Datetime::ToString() const
{
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02d:%02d", hour, minute);
    return Date::ToString() + buf;
}

void Datetime::SetMinutes(int m)
{
    // 1500 gives day 1, 60 / 60 = 1 and 1500 % 60 = 0: 0000-01-02 01:00.
    SetDays(m / 1440);
    hour = (m % 1440) / 60;
    minute = m % 60;
    minutes = m;
}
