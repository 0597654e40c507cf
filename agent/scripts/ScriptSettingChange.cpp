/*
 * Decides whether an update differs from the stored setting by comparing two tuples built from the
 * same getters.
 */
#include "ScriptSettingChange.h"

#include <tuple>

namespace ScriptSettingChange {

namespace {

auto storedValues(const ScriptSetting &setting)
{
    // The getters return temporaries, so the tuple has to own its values; references would dangle.
    // The script number is not compared either.
    return std::make_tuple(
        setting.getScriptName(), setting.getProtocol(), setting.getHostName(), setting.getHostOS(),
        setting.getCharSetName(), setting.getGeneralUserName(), setting.getGeneralUserPass(),
        setting.getAdminUserName(), setting.getAdminUserPass(), setting.getMaxRetry(),
        setting.getConnectionTimeout(), setting.getScriptPath(), setting.getShutdownTime(),
        setting.getEnabledExecShutdown());
}

} // namespace

bool changesStored(const ScriptSetting &update, const ScriptSetting &stored)
{
    return storedValues(update) != storedValues(stored);
}

} // namespace ScriptSettingChange
