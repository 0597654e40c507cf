/*
 * Applies the overrides and cache presets of the families whose pattern is found in a model name.
 * GetMatchKey moves the caller's iterator to the next match; the callers step past it and ask
 * again until the key is empty. createUPSModel applies all overrides before it calls buildModel.
 */
#include "CNamedModelBuilder.h"

#include "CGenericUPSModel.h"
#include "CompiledPattern.h"

namespace kups {

CNamedModelBuilder::CNamedModelBuilder()
{
    for (const _UPS_MODEL_DEFINE &family : defFamilies())
        m_families[family.family] = &family;
    OverwriteFSDefine(nullptr);
}

std::string CNamedModelBuilder::GetMatchKey(FamilyMap::const_iterator &position,
                                            const char *name) const
{
    const std::string subject = name ? name : "";
    // A match leaves position on the found family, so a caller that did not advance it would get
    // the same one again.
    for (; position != m_families.end(); ++position) {
        try {
            if (std::regex_search(subject, compiledPattern(position->second->pattern)))
                return position->first;
        } catch (const std::regex_error &) {
            // A pattern that does not compile selects no model.
        }
    }
    return std::string();
}

bool CNamedModelBuilder::IsSupportedModel(const char *name)
{
    auto position = m_families.cbegin();
    return !GetMatchKey(position, name).empty();
}

CUPSModel *CNamedModelBuilder::createUPSModel(const char *name)
{
    for (auto position = m_families.cbegin(); !GetMatchKey(position, name).empty(); ++position)
        OverwriteFSDefine(position->second->overrides);
    return buildModel(new CGenericUPSModel(name), name);
}

void CNamedModelBuilder::addModelCache(const char *name)
{
    CGenModelBuilder::addModelCache(name);
    for (auto position = m_families.cbegin(); !GetMatchKey(position, name).empty(); ++position) {
        // When two matching families preset the same command in one map, the later family name
        // wins.
        AddPreCache(position->second->initialCache, CACHE_INITIAL);
        AddPreCache(position->second->fixedCache, CACHE_FIXED);
    }
}

} // namespace kups
