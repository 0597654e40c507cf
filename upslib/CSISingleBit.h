#pragma once

#include "IStringInterpreter.h"

#include <cstdint>

namespace kups {

// One character of a bit-word reply as "1" or "0"; a missing or unexpected
// character (a "NAK" reply included) reads as "0", whatever negate says.
class CSISingleBit : public IStringInterpreter
{
public:
    CSISingleBit(int32_t index, bool negate) : m_index(index), m_negate(negate) {}
    std::string doConvert(std::string input) override;
    IStringInterpreter *clone() override { return new CSISingleBit(m_index, m_negate); }

private:
    int32_t m_index;
    bool m_negate;
};

} // namespace kups
