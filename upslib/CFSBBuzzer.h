#pragma once

#include "CFSBListState.h"

namespace kups {

// Builds the composite buzzer setting.
class CFSBBuzzer : public CFSBListState
{
public:
    using CFSBListState::CFSBListState;

protected:
    CFSListState *makeListState(CUPSModel *model, const std::vector<_VALUESET> &values) override;
};

} // namespace kups
