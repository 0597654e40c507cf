/*
 * Shortens text to at most maxBytes without splitting a valid UTF-8 sequence, stepping over whole
 * sequences and stopping before the first that does not fit.
 */
#include "Utf8Prefix.h"

namespace {
// Length of the sequence that starts at i, 1 for a stray byte.
size_t sequenceLength(const std::string &text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        length = 2;
    // Counting a cut-off sequence as single bytes keeps the caller's loop moving and within the
    // text.
    if (length == 1 || i + length > text.size())
        return 1;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}
} // namespace

std::string utf8Prefix(const std::string &text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + sequenceLength(text, end);
        // For "a" followed by C3 A9 and maxBytes 2, next would be 3, so only "a" is kept.
        if (next > maxBytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}
