/*
 * Collects preset replies in two maps and finds function-set builders by key. AddPreCache only
 * fills the maps; SetPreCache copies them into a gate, so presets added later need another
 * SetPreCache call. The builders are owned here and destroyed by RemoveAllFSBuilders.
 */
#include "CModelBuilder.h"

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CTokens.h"
#include "CUPSModel.h"

namespace kups {

CModelBuilder::~CModelBuilder() = default;

CUPSModel *CModelBuilder::createUPSModel(const char *)
{
    return new CUPSModel();
}

CFunctionSet *CModelBuilder::createFS(CUPSModel *model, const char *key)
{
    const auto it = m_builders.find(key ? key : "");
    // A key registered with a null builder gets the plain set too, like an unknown key.
    if (it != m_builders.end() && it->second)
        return it->second->createFS(model);
    return new CFunctionSet(model, key, CFSDefine::getTitleName(key), "", nullptr, nullptr, "");
}

void CModelBuilder::AddPreCache(const char *text, _CACHE_TYPE type)
{
    const CTokens items(text, '|');
    auto &target = type == CACHE_INITIAL ? m_initialPreCache : m_fixedPreCache;
    for (size_t i = 0; i < items.size(); ++i) {
        const CTokens parts(items.at(i), ';');
        // A repeated command keeps its last reply: "A;1|A;2" leaves A with 2.
        target[parts.at(0)] = parts.at(1);
    }
}

void CModelBuilder::SetPreCache(ICacheGate *gate)
{
    if (!gate)
        return;
    for (const auto &entry : m_initialPreCache)
        gate->setCache(entry.first.c_str(), entry.second.c_str(), CACHE_INITIAL);
    for (const auto &entry : m_fixedPreCache)
        gate->setCache(entry.first.c_str(), entry.second.c_str(), CACHE_FIXED);
}

void CModelBuilder::RemoveAllFSBuilders()
{
    m_builders.clear();
}

} // namespace kups
