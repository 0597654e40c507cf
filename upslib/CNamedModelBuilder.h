#pragma once

#include "CGenModelBuilder.h"
#include "ModelFamilies.h"

#include <map>
#include <string>

namespace kups {

// Builds the models of the maker's product lines: every family whose pattern is
// found in the model name applies, in byte order of the family names.
class CNamedModelBuilder : public CGenModelBuilder
{
public:
    CNamedModelBuilder();

    bool IsSupportedModel(const char *name) override;
    CUPSModel *createUPSModel(const char *name) override;
    void addModelCache(const char *name) override;

    using FamilyMap = std::map<std::string, const _UPS_MODEL_DEFINE *>;
    // From position on, the first family matching name: its name, with position on
    // it; "" with position at the end when none matches.
    std::string GetMatchKey(FamilyMap::const_iterator &position, const char *name) const;

private:
    FamilyMap m_families;
};

} // namespace kups
