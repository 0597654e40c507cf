#pragma once

#include "ScriptSetting.h"

// Whether storing a setting over the stored one changes what the script
// settings file holds: every value a setting request writes, the credentials
// compared as they decrypt (their stored text differs from one encryption to
// the next). The priority and the registered events are kept by the write
// and not compared.
namespace ScriptSettingChange {

bool changesStored(const ScriptSetting &update, const ScriptSetting &stored);

} // namespace ScriptSettingChange
