#pragma once

#include "CGenericUPSModel.h"

namespace kups {

// A simulated UPS answered from canned cache entries; its cache is never reset.
class CDummyUPSModel : public CGenericUPSModel
{
public:
    CDummyUPSModel() : CGenericUPSModel("DummyUPS") {}
    void ResetCache() override {}
};

} // namespace kups
