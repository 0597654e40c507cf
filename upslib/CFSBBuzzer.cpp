/*
 * Makes a CFSBuzzer where the list builder would make a plain list state; CFSBListState::createFS
 * still does the rest.
 */
#include "CFSBBuzzer.h"

#include "CFSBuzzer.h"
#include "CFSDefine.h"

namespace kups {

CFSListState *CFSBBuzzer::makeListState(CUPSModel *model, const std::vector<_VALUESET> &values)
{
    return new CFSBuzzer(model, m_key.c_str(), CFSDefine::getTitleName(m_key.c_str()),
                         m_pattern.c_str(), takeReader(), takeWriter(), values);
}

} // namespace kups
