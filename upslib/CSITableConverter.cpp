/*
 * Builds a lookup map from text, from tokens or from a ready map, then answers from it by exact
 * key. Both parsing constructors go through addPair, so they share its rules for short and
 * repeated pairs.
 */
#include "CSITableConverter.h"

#include "CTokens.h"

namespace kups {

namespace {
char firstOf(const std::string &separator)
{
    // An empty separator becomes the NUL character, so ordinary text stays in one piece.
    return separator.empty() ? '\0' : separator[0];
}
} // namespace

CSITableConverter::CSITableConverter(const std::string &table, const std::string &pairSeparator,
                                     const std::string &keySeparator, const std::string &fallback)
    : m_default(fallback)
{
    const CTokens pairs(table, firstOf(pairSeparator));
    for (size_t i = 0; i < pairs.size(); ++i)
        addPair(pairs.at(i), keySeparator);
}

CSITableConverter::CSITableConverter(const CTokens &tokens, int first,
                                     const std::string &keySeparator, const std::string &fallback)
    : m_default(fallback)
{
    for (size_t i = first < 0 ? 0 : static_cast<size_t>(first); i < tokens.size(); ++i)
        addPair(tokens.at(i), keySeparator);
}

CSITableConverter::CSITableConverter(const std::map<std::string, std::string> &table,
                                     const std::string &fallback)
    : m_table(table), m_default(fallback)
{
}

void CSITableConverter::addPair(const std::string &pair, const std::string &keySeparator)
{
    const CTokens pieces(pair, firstOf(keySeparator));
    // A pair such as "1," splits into one piece and is skipped, so parsed text cannot map a key to
    // an empty value.
    if (pieces.size() < 2)
        return;
    // A repeated key takes the last value, and pieces after the second are ignored.
    m_table[pieces.at(0)] = pieces.at(1);
}

std::string CSITableConverter::doConvert(std::string input)
{
    const auto it = m_table.find(input);
    return it == m_table.end() ? m_default : it->second;
}

bool CSITableConverter::accepts(const std::string &input) const
{
    return m_table.count(input) != 0;
}

} // namespace kups
