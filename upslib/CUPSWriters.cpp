/*
 * Tries the writers in the order they were added; an exception from the chosen one passes to the
 * caller without trying the next.
 */
#include "CUPSWriters.h"

namespace kups {

bool CUPSWriters::isAvailable()
{
    for (const auto &writer : m_writers) {
        if (writer->isAvailable())
            return true;
    }
    return false;
}

int CUPSWriters::write(const char *value)
{
    for (const auto &writer : m_writers) {
        if (writer->isAvailable())
            return writer->write(value);
    }
    return 0;
}

} // namespace kups
