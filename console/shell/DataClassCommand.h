#pragma once

#include "CommandClass.h"
#include "DataClass.h"

#include <QString>

// The command of a data-dictionary entry by name; null when the entry or the
// command is missing.
inline CommandClass *commandOf(const DataClass *entry, const QString &name)
{
    return entry ? entry->commandMap.value(name) : nullptr;
}
