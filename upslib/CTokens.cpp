/*
 * Splits a text in one pass and hands out copies of the pieces.
 */
#include "CTokens.h"

namespace kups {

CTokens::CTokens(const std::string &text, char delimiter)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            m_tokens.push_back(text.substr(start));
            break;
        }
        m_tokens.push_back(text.substr(start, end - start));
        // For "a;;b;" split at ';' the pieces are "a", "" and "b"; start then equals the size, 5,
        // and the loop ends.
        start = end + 1;
    }
}

CTokens::CTokens(const char *text, char delimiter)
    : CTokens(std::string(text ? text : ""), delimiter)
{
}

std::string CTokens::at(size_t index) const
{
    return index < m_tokens.size() ? m_tokens[index] : std::string();
}

} // namespace kups
