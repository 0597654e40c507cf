#pragma once

#include "IStringInterpreter.h"

#include <cstdint>

namespace kups {

// A part of the input: count characters from start (to the end with the default
// count). Throws std::out_of_range when the input is shorter than start.
class CSIMIDString : public IStringInterpreter
{
public:
    CSIMIDString(int32_t start, int32_t count = 2147483647) : m_start(start), m_count(count) {}
    std::string doConvert(std::string input) override;
    IStringInterpreter *clone() override { return new CSIMIDString(m_start, m_count); }

private:
    int32_t m_start;
    int32_t m_count;
};

} // namespace kups
