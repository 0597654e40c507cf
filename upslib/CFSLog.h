#pragma once

#include "CFunctionSet.h"

namespace kups {

// An event-log property; its reader collects the UPS's log records.
class CFSLog : public CFunctionSet
{
public:
    CFSLog(CUPSModel *model, const char *key, const char *title, const char *valuePattern,
           IUPSReadable *reader, IUPSWritable *writer)
        : CFunctionSet(model, key, title, valuePattern, reader, writer, "")
    {
    }
};

} // namespace kups
