#pragma once

#include "CFunctionSet.h"

namespace kups {

// The 20-character memo, written in two halves of ten.
class CFSMemo : public CFunctionSet
{
public:
    using CFunctionSet::CFunctionSet;
    void WriteUPS() override;
    void ReadUPS() override;
};

} // namespace kups
