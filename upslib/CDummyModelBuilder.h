#pragma once

#include "CGenModelBuilder.h"

namespace kups {

// Builds a simulated UPS whose every listed command is answered from the cache.
class CDummyModelBuilder : public CGenModelBuilder
{
public:
    bool IsSupportedModel(const char *name) override { return name && *name; }
    CUPSModel *createUPSModel(const char *name) override;
    void addModelCache(const char *name) override;
};

// The canned answers of the simulated UPS, ended by a null entry.
extern const char *const dummyCaches[];

} // namespace kups
