#pragma once

#include "CFunctionSet.h"

#include <map>
#include <string>
#include <vector>

namespace kups {

struct _VALUESET
{
    std::string value;
    std::string label;
};

// A setting chosen from a list of values with labels.
class CFSListState : public CFunctionSet
{
public:
    CFSListState(CUPSModel *model, const char *key, const char *title, const char *valuePattern,
                 IUPSReadable *reader, IUPSWritable *writer, const std::vector<_VALUESET> &values);
    // The label of the current value; "" when the value is not in the list.
    virtual std::string GetValueLabel();

protected:
    std::map<std::string, _VALUESET> m_valueList;
};

} // namespace kups
