/*
 * Passes the source's text through the interpreter, or returns it unchanged when there is none.
 */
#include "COperatorStringToString.h"

#include <utility>

namespace kups {

std::string COperatorStringToString::doOperation()
{
    std::string text = m_source ? m_source->doOperation() : std::string();
    return m_interpreter ? m_interpreter->doConvert(std::move(text)) : text;
}

} // namespace kups
