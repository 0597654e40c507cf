#include "LibraryText.h"

#include "UTResultCodes.h"

#include <vector>

namespace {
// No text of the library comes near this; a larger request is a fault, not a text.
constexpr unsigned long kMaxTextSize = 1024 * 1024;
// The text may grow between two calls (a device plugged in); give it a few chances.
constexpr int kAttempts = 4;
} // namespace

int32_t readLibraryText(const std::function<int32_t(char *buffer, unsigned long *size)> &call,
                        unsigned long initialSize, std::string &out)
{
    unsigned long capacity = initialSize;
    int32_t result = UT_ERR_BUFFER_TOO_SMALL;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::vector<char> buffer(capacity + 1, '\0');
        unsigned long size = capacity;
        result = call(buffer.data(), &size);
        if (result == UT_SUCCESS) {
            out.assign(buffer.data()); // up to the terminating zero
            return result;
        }
        if (result != UT_ERR_BUFFER_TOO_SMALL || size <= capacity || size > kMaxTextSize)
            return result;
        capacity = size;
    }
    return result;
}
