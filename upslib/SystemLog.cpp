/*
 * Sends one line to syslog as a user-level warning.
 */
#include "SystemLog.h"

#include <syslog.h>

namespace kups {

void systemLog(const char *line)
{
    // The fixed format keeps percent signs in the line from being taken as conversions.
    syslog(LOG_USER | LOG_WARNING, "%s", line);
}

} // namespace kups
