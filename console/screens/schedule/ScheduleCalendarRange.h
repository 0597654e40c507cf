#pragma once

#include <QDateTime>

// A month's calendar also marks the start-ups of stops shortly before the
// month, so its fetch begins this many days before the 1st.
inline constexpr int kCalendarStartupLookBackDays = 7;

// Stepped by calendar date, so a summer-time change keeps midnight.
inline QDateTime calendarFetchStart(const QDateTime &monthStart)
{
    return monthStart.addDays(-kCalendarStartupLookBackDays);
}

inline QDateTime calendarMonthStart(const QDateTime &fetchStart)
{
    return fetchStart.addDays(kCalendarStartupLookBackDays);
}
