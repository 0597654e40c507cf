#include "LibraryText.h"

#include "UTResultCodes.h"

#include <vector>

namespace {
// No text of the library comes near this; a larger request is a fault, not a text.
constexpr unsigned long kMaxTextSize = 1024 * 1024;
// The text may grow between two calls (a device plugged in); give it a few chances.
constexpr int kAttempts = 4;
// The largest reading area a thread keeps between two reads.
constexpr size_t kKeptArea = 64 * 1024;
} // namespace

int32_t readLibraryText(const std::function<int32_t(char *buffer, unsigned long *size)> &call,
                        unsigned long initialSize, std::string &out)
{
    // Every observation reads a few dozen texts: one area per thread is
    // reused instead of a fresh one each time, unless a rare large text grew it.
    thread_local std::vector<char> buffer;
    unsigned long capacity = initialSize;
    int32_t result = UT_ERR_BUFFER_TOO_SMALL;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        buffer.assign(capacity + 1, '\0');
        unsigned long size = capacity;
        result = call(buffer.data(), &size);
        if (result == UT_SUCCESS) {
            out.assign(buffer.data()); // up to the terminating zero
            break;
        }
        if (result != UT_ERR_BUFFER_TOO_SMALL || size <= capacity || size > kMaxTextSize)
            break;
        capacity = size;
    }
    if (buffer.capacity() > kKeptArea)
        std::vector<char>().swap(buffer);
    return result;
}
