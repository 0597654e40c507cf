/*
 * Tries the readers in the order they were added. read tests availability again itself, and gives
 * empty text when none qualifies.
 */
#include "CUPSReaders.h"

namespace kups {

bool CUPSReaders::isAvailable()
{
    for (const auto &reader : m_readers) {
        if (reader->isAvailable())
            return true;
    }
    return false;
}

std::string CUPSReaders::read()
{
    for (const auto &reader : m_readers) {
        if (reader->isAvailable())
            return reader->read();
    }
    return std::string();
}

} // namespace kups
