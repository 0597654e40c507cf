/*
 * Makes two requests in a row, first the script's settings and then the state of the test run, and
 * changes the screen only when both were answered. A refused first request ends in popup "23", and
 * the second is not sent.
 */
#include "script/ScriptSettingModifiyAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ScriptSettingModifiyAction::ScriptSettingModifiyAction(QObject *parent)
    : ScriptSettingAction(parent)
{
}

bool ScriptSettingModifiyAction::execActionEvent(AbstractAppEvent *event)
{
    int number = 0;
    // A malformed number must not load (and later overwrite) script 0.
    if (!isRun(event) || !scriptNumber(eventData(event), &number))
        return false;
    DataClass *info = entry(QStringLiteral("DATA_ID_GET_SCRIPT_INFO"));
    CommandClass *read = command(info, QStringLiteral("GET_SCRIPT_SETTING"));
    if (!read)
        return false;
    read->argument1 = number;
    if (exchange(info, Write::AfterCheck) != Outcome::Answered)
        return false;
    if (refused(read)) {
        popup(QStringLiteral("23"));
        return false;
    }
    DataClass *result = entry(QStringLiteral("DATA_ID_GET_SCRIPT_EXEC_RESULT"));
    const CommandClass *state = command(result, QStringLiteral("GET_SCRIPT_EXEC_RESULT"));
    CommandClass *gray = command(entry(QStringLiteral("DATA_ID_LOCAL_SCRIPT_SIM_GRAYOUT")),
                                 QStringLiteral("LOCAL_SIM_GLAY"));
    // The null checks stand before exchange(), so nothing is sent when there is nowhere to put the
    // result.
    if (!state || !gray || exchange(result, Write::AfterCheck) != Outcome::Answered)
        return false;
    const int status =
        state->itemMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS")).toInt();
    // Only status 1 gives false; a missing status reads as 0 and gives true.
    gray->itemMap[QStringLiteral("ITEM_SCRIPT_SIM_GRAY")] = status != 1;
    changeScreen(SCREEN);
    return true;
}
