/*
 * Hands a string to a caller-owned buffer, or reports the room it needs.
 */
#include "BufferCopy.h"

#include "UPSLibException.h"
#include "UTResultCodes.h"

#include <cstring>

namespace kups {

void copyToBuffer(const std::string &text, char *buffer, unsigned long *size)
{
    // For "abc", a size of 3 fails and becomes 4.
    if (*size <= text.size()) {
        *size = text.size() + 1;
        throw UPSLibException(UT_ERR_BUFFER_TOO_SMALL);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

} // namespace kups
