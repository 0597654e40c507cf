#include "LocalTimeBatch.h"

namespace {

// The last hour converted on this thread while a batch is open.
struct HourCache
{
    int depth = 0;
    bool valid = false;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    long long start = 0; // seconds of hour:00:00; -1 when the hour is not plain
};

thread_local HourCache cache;

long long plainMktime(struct tm t)
{
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

long long hourStart(const struct tm &t, int hourOffset)
{
    struct tm h = t;
    h.tm_hour += hourOffset;
    h.tm_min = 0;
    h.tm_sec = 0;
    return plainMktime(h);
}

// The start of the hour when every time in it is that start plus its minutes
// and seconds, else -1.
long long plainHourStart(const struct tm &t)
{
    const long long before = hourStart(t, -1);
    const long long start = hourStart(t, 0);
    const long long after = hourStart(t, 1);
    if (before == -1 || start == -1 || after == -1)
        return -1;
    return start - before == 3600 && after - start == 3600 ? start : -1;
}

} // namespace

LocalTimeBatch::LocalTimeBatch()
{
    if (cache.depth++ == 0)
        cache.valid = false;
}

LocalTimeBatch::~LocalTimeBatch()
{
    if (--cache.depth == 0)
        cache.valid = false;
}

long long LocalTimeBatch::toSeconds(const struct tm &t)
{
    const bool inRange = t.tm_mon >= 0 && t.tm_mon < 12 && t.tm_mday >= 1 && t.tm_mday <= 28 + 3 &&
                         t.tm_hour >= 0 && t.tm_hour < 24 && t.tm_min >= 0 && t.tm_min < 60 &&
                         t.tm_sec >= 0 && t.tm_sec < 60;
    if (cache.depth == 0 || !inRange)
        return plainMktime(t);
    if (!cache.valid || cache.year != t.tm_year || cache.month != t.tm_mon ||
        cache.day != t.tm_mday || cache.hour != t.tm_hour) {
        cache.year = t.tm_year;
        cache.month = t.tm_mon;
        cache.day = t.tm_mday;
        cache.hour = t.tm_hour;
        cache.start = plainHourStart(t);
        cache.valid = true;
    }
    if (cache.start == -1)
        return plainMktime(t);
    return cache.start + t.tm_min * 60LL + t.tm_sec;
}
