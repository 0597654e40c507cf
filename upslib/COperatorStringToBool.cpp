/*
 * Tests the source's leading number against zero; no source gives false.
 */
#include "COperatorStringToBool.h"

#include "LeadingNumber.h"

namespace kups {

bool COperatorStringToBool::doOperation()
{
    return m_source && leadingNumber(m_source->doOperation()) != 0;
}

} // namespace kups
