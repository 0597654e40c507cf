#include "CSISingleBit.h"

namespace kups {

std::string CSISingleBit::doConvert(std::string input)
{
    // A negative index (a broken reference) becomes huge and so is never inside the text.
    const uint32_t index = static_cast<uint32_t>(m_index);
    if (input.size() > index && input[index] == (m_negate ? '0' : '1'))
        return "1";
    return "0";
}

} // namespace kups
