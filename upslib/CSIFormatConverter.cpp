#include "CSIFormatConverter.h"

#include "CLibUtils.h"

namespace kups {

std::string CSIFormatConverter::doConvert(std::string input)
{
    // The formats come from the definition tables; the value only ever fills the %s.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return CLibUtils::formatString(m_format.c_str(), input.c_str());
#pragma GCC diagnostic pop
}

} // namespace kups
