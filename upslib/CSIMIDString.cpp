/*
 * Cuts with substr, which stops at the end of the input: start 3, count 10 on "ABCDE" gives "DE".
 */
#include "CSIMIDString.h"

#include <stdexcept>

namespace kups {

std::string CSIMIDString::doConvert(std::string input)
{
    if (m_start < 0 || input.size() < static_cast<size_t>(m_start))
        throw std::out_of_range("CSIMIDString::doConvert");
    const size_t count = m_count < 0 ? 0 : static_cast<size_t>(m_count);
    return input.substr(static_cast<size_t>(m_start), count);
}

} // namespace kups
