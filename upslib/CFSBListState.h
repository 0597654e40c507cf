#pragma once

#include "CFSBuilderBase.h"
#include "CFSListState.h"

#include <vector>

namespace kups {

// Builds a choice-list function set from a "LIST;value,label;..." kind.
class CFSBListState : public CFSBuilderBase
{
public:
    using CFSBuilderBase::CFSBuilderBase;
    CFunctionSet *createFS(CUPSModel *model) override;

protected:
    std::vector<_VALUESET> valueSets() const;
    virtual CFSListState *makeListState(CUPSModel *model, const std::vector<_VALUESET> &values);
};

} // namespace kups
