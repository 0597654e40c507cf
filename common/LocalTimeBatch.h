#pragma once

#include <ctime>

// While one of these lives on a thread, local times read there are converted
// with the zone as it stood when the first one was converted: each local hour
// costs a few mktime calls instead of one per time (mktime looks the zone up
// again on every call). A batch is meant for one run of records, such as a
// search over day files or one reply; the next batch sees a changed zone.
//
// The result is always what mktime with tm_isdst = -1 gives: an hour is
// computed by offset only when it and both its neighbours are a plain 3600 s
// apart, so the hours around a summer-time change, and fields out of their
// ranges, still go to mktime itself.
class LocalTimeBatch
{
public:
    LocalTimeBatch();
    ~LocalTimeBatch();
    LocalTimeBatch(const LocalTimeBatch &) = delete;
    LocalTimeBatch &operator=(const LocalTimeBatch &) = delete;

    // Seconds since the epoch of the local time in t (tm_isdst is ignored
    // and taken as -1), or -1 as mktime reports it. Without a batch on this
    // thread, this is mktime.
    static long long toSeconds(const struct tm &t);
};
