#include "COperatorStringToString.h"

namespace kups {

std::string COperatorStringToString::doOperation()
{
    std::string text = m_source ? m_source->doOperation() : std::string();
    return m_interpreter ? m_interpreter->doConvert(text) : text;
}

} // namespace kups
