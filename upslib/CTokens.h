#pragma once

#include <string>
#include <vector>

namespace kups {

// A text split at one delimiter. Empty pieces between delimiters and before a
// leading one are kept; a trailing delimiter adds no empty last piece; an empty
// text gives no pieces.
class CTokens
{
public:
    CTokens(const std::string &text, char delimiter);
    CTokens(const char *text, char delimiter);

    size_t size() const { return m_tokens.size(); }
    // The piece at index, or the empty text past the end.
    std::string at(size_t index) const;

private:
    std::vector<std::string> m_tokens;
};

} // namespace kups
