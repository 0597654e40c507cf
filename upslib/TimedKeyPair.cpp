/*
 * Splits a recorded line into time, command and reply, and turns the time into milliseconds. The
 * constructor cuts the line at the first ": " and the next "=", then hands the front part to
 * parseTime, which takes either a date-time or a plain whole number.
 */
#include "TimedKeyPair.h"

#include "CLibUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kups {

namespace {
const char *const dateTimePatterns[] = {"^[0-9]{4}[-/][0-9]{2}[-/][0-9]{2}.*",
                                        ".*[0-9]{2}:[0-9]{2}:[0-9]{2}.*", nullptr};

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080;
    // their sum, 719468, is subtracted to make that day 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t parseDateTime(const std::string &text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char sep1 = 0, sep2 = 0;
    double seconds = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d %2d:%2d:%lf", &year, &sep1, &month, &sep2, &day,
                    &hour, &minute, &seconds) != 8 ||
        (sep1 != '-' && sep1 != '/') || (sep2 != '-' && sep2 != '/') || month < 1 || month > 12 ||
        day < 1 || day > 31 || hour > 23 || minute > 59 || seconds < 0 || seconds >= 61)
        return 0;
    // Rounding to microseconds first keeps a binary fraction just short of .290 from losing a
    // millisecond.
    const int64_t micros = static_cast<int64_t>(seconds * 1000000.0 + 0.5);
    const int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // No time zone is applied: 1970-01-02 00:00:01.5 gives 86401500.
    return (days * 86400 + hour * 3600 + minute * 60) * 1000 + micros / 1000;
}
} // namespace

int64_t TimedKeyPair::parseTime(const std::string &text)
{
    if (text.empty())
        return 0;
    if (CLibUtils::IsMatch(dateTimePatterns, text.c_str()))
        return parseDateTime(text);
    errno = 0;
    char *end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "123" gives 123, "123x" gives 0.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return 0;
    return number;
}

TimedKeyPair::TimedKeyPair(const std::string *line)
{
    if (!line)
        return;
    // Command and reply first, so a bad time never loses them.
    const std::string::size_type colon = line->find(": ");
    if (colon == std::string::npos)
        return; // no time: not a record we can place on the clock
    // "12: Q1=a=b" gives time 12, key "Q1" and value "a=b". Without "=" the key and value stay
    // empty, but the time is still set.
    const std::string::size_type equals = line->find('=', colon + 2);
    if (equals != std::string::npos) {
        key = line->substr(colon + 2, equals - colon - 2);
        value = line->substr(equals + 1);
    }
    time = parseTime(line->substr(0, colon));
}

} // namespace kups
