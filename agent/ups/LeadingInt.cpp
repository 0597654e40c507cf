/*
 * Parses by hand in one pass over the text, adding up in 64 bits so that the result can be clamped
 * at the end.
 */
#include "LeadingInt.h"

#include <climits>
#include <cstddef>

int leadingInt(const std::string &text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Held at 2147483648, one past INT_MAX: further digits cannot overflow, and -2147483648
        // still comes out exact.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}
