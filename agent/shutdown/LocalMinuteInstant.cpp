#include "LocalMinuteInstant.h"

#include "Datetime.h"

#include <ctime>

namespace {
long long utcOffsetAt(long long seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm local = {};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

long long floorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

namespace LocalMinuteInstant {

long long instantMs(int minute, long long notBeforeMs)
{
    Datetime at;
    at.SetMinutes(minute);
    struct tm fields = {};
    fields.tm_year = at.year - 1900;
    fields.tm_mon = at.month - 1;
    fields.tm_mday = at.day;
    fields.tm_hour = at.hour;
    fields.tm_min = at.minute;
    // The local time read as if it were UTC: the instant is this minus the
    // zone's offset at that instant.
    const long long asUtc = static_cast<long long>(timegm(&fields));
    // No zone changes its offset twice within two days.
    const long long before = utcOffsetAt(asUtc - 86400);
    const long long after = utcOffsetAt(asUtc + 86400);
    long long instances[2];
    int count = 0;
    for (const long long offset : {before, after}) {
        const long long t = asUtc - offset;
        if (utcOffsetAt(t) == offset && (count == 0 || instances[0] != t))
            instances[count++] = t;
    }
    if (count == 2 && instances[1] < instances[0]) {
        const long long first = instances[1];
        instances[1] = instances[0];
        instances[0] = first;
    }
    if (count == 2)
        return (instances[0] * 1000 >= notBeforeMs ? instances[0] : instances[1]) * 1000;
    if (count == 1)
        return instances[0] * 1000;
    // In the gap: the change itself, the first instant with the later offset.
    long long low = asUtc - after;
    long long high = asUtc - before;
    while (low < high) {
        const long long mid = low + (high - low) / 2;
        if (utcOffsetAt(mid) == after)
            high = mid;
        else
            low = mid + 1;
    }
    return low * 1000;
}

int minuteAt(long long ms)
{
    const time_t t = static_cast<time_t>(floorDiv(ms, 1000));
    struct tm local = {};
    localtime_r(&t, &local);
    const Datetime at(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min);
    return at.minutes;
}

} // namespace LocalMinuteInstant
