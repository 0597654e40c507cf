/*
 * Supplies small runtime helpers under Windows-style names: a millisecond clock, string copies and
 * a comparison that accept null sources, and the entry hook that prepares the definition maps.
 */
#include "LibRuntime.h"

#include "CFSDefine.h"

#include <chrono>
#include <cstring>
#include <strings.h>

namespace kups {

namespace {
// Taken while the library loads; steady so that waits ignore changes of the system clock.
const std::chrono::steady_clock::time_point s_loadTime = std::chrono::steady_clock::now();
} // namespace

uint64_t GetTickCount()
{
    const auto elapsed = std::chrono::steady_clock::now() - s_loadTime;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

char *strcpy_s(char *destination, size_t capacity, const char *source)
{
    if (!destination || capacity == 0)
        return destination;
    const size_t length = source ? std::strlen(source) : 0;
    // With capacity 4, "abcdef" leaves "abcd" and no terminator, while "ab" leaves "ab" and two
    // zeros. A null source zeroes the whole destination.
    const size_t copied = length < capacity ? length : capacity;
    if (copied)
        std::memcpy(destination, source, copied);
    if (copied < capacity)
        std::memset(destination + copied, 0, capacity - copied);
    return destination;
}

char *strcpy_s(char *destination, const char *source)
{
    return std::strcpy(destination, source ? source : "");
}

int _stricmp(const char *a, const char *b)
{
    // Null counts as an empty text, so two nulls compare equal.
    return strcasecmp(a ? a : "", b ? b : "");
}

void AfxGetStaticModuleState()
{
    // The object is built only for the effect of its constructor.
    CFSDefine define;
    (void)define;
}

} // namespace kups
