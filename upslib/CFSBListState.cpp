/*
 * Turns a row's kind text into value and label pairs and builds a list setting from them.
 * Subclasses change the resulting class through makeListState.
 */
#include "CFSBListState.h"

#include "CFSDefine.h"
#include "CTokens.h"
#include "CUPSModel.h"

namespace kups {

std::vector<_VALUESET> CFSBListState::valueSets() const
{
    std::vector<_VALUESET> result;
    const CTokens parts(m_kind, ';');
    // Part 0 is the kind word: "LIST;0,Off;1,On" gives {0, Off} and {1, On}.
    for (size_t i = 1; i < parts.size(); ++i) {
        const CTokens pair(parts.at(i), ',');
        result.push_back({pair.at(0), pair.at(1)});
    }
    return result;
}

CFSListState *CFSBListState::makeListState(CUPSModel *model, const std::vector<_VALUESET> &values)
{
    return new CFSListState(model, m_key.c_str(), CFSDefine::getTitleName(m_key.c_str()),
                            m_pattern.c_str(), takeReader(), takeWriter(), values);
}

CFunctionSet *CFSBListState::createFS(CUPSModel *model)
{
    const std::vector<_VALUESET> values = valueSets();
    // Must come before makeListState, which takes the reader and writer away.
    createReaderWriter(model);
    CFSListState *fs = makeListState(model, values);
    fs->SetAttribute(m_attributeFlags, UPS_ATTRIBUTE::UPS_VALUE_TYPE(m_valueType), m_length,
                     m_values.c_str());
    return fs;
}

} // namespace kups
