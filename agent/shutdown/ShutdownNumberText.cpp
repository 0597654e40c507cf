/*
 * Converts between decimal text and integers, reporting bad text by a result and a reason instead
 * of an exception.
 */
#include "ShutdownNumberText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool convToInt(const std::string &text, int &out, std::string &error)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    // strtoll does not clear errno, so an old ERANGE would reject a good number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin) {
        error = "invalid argument";
        return false;
    }
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        error = "out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

std::string convToString(long long value)
{
    return std::to_string(value);
}
