#pragma once

#include "IStringInterpreter.h"

#include <map>
#include <string>

namespace kups {

class CTokens;

// Translation by exact match of the whole input; a miss gives the default.
class CSITableConverter : public IStringInterpreter
{
public:
    // Parses "from,to;from,to" with the given separators (only their first character counts).
    CSITableConverter(const std::string &table, const std::string &pairSeparator,
                      const std::string &keySeparator, const std::string &fallback);
    // Takes the pairs from tokens[first] on.
    CSITableConverter(const CTokens &tokens, int first, const std::string &keySeparator,
                      const std::string &fallback);
    CSITableConverter(const std::map<std::string, std::string> &table, const std::string &fallback);

    std::string doConvert(std::string input) override;
    IStringInterpreter *clone() override { return new CSITableConverter(m_table, m_default); }
    bool accepts(const std::string &input) const override;

private:
    void addPair(const std::string &pair, const std::string &keySeparator);

    std::map<std::string, std::string> m_table;
    std::string m_default;
};

} // namespace kups
