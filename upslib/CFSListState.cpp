/*
 * Keeps the listed values of a setting by their text, so that the label of the held value is found
 * by lookup.
 */
#include "CFSListState.h"

namespace kups {

CFSListState::CFSListState(CUPSModel *model, const char *key, const char *title,
                           const char *valuePattern, IUPSReadable *reader, IUPSWritable *writer,
                           const std::vector<_VALUESET> &values)
    : CFunctionSet(model, key, title, valuePattern, reader, writer, "")
{
    // A value listed twice keeps its last label.
    for (const _VALUESET &v : values)
        m_valueList[v.value] = v;
}

std::string CFSListState::GetValueLabel()
{
    const auto it = m_valueList.find(m_value);
    return it == m_valueList.end() ? std::string() : it->second.label;
}

} // namespace kups
