/*
 * Fetches the state of the test run and spreads the answer over two other entries: the grey-out
 * flag and the result text. All three commands must be found before the request goes out. The
 * screen is changed and then reflected, and that last step decides the return value.
 */
#include "script/ScriptSettingSimResultUpdateAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ScriptSettingSimResultUpdateAction::ScriptSettingSimResultUpdateAction(QObject *parent)
    : ScriptSettingAction(parent)
{
}

bool ScriptSettingSimResultUpdateAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *result = entry(QStringLiteral("DATA_ID_GET_SCRIPT_EXEC_RESULT"));
    const CommandClass *state = command(result, QStringLiteral("GET_SCRIPT_EXEC_RESULT"));
    CommandClass *gray = command(entry(QStringLiteral("DATA_ID_LOCAL_SCRIPT_SIM_GRAYOUT")),
                                 QStringLiteral("LOCAL_SIM_GLAY"));
    CommandClass *shown = command(entry(QStringLiteral("DATA_ID_SCRIPT_SIMULATION")),
                                  QStringLiteral("EXEC_SCRIPT_SIMULATION"));
    // A failed poll is not final: the main view re-arms its refresh.
    if (!state || !gray || !shown || exchange(result) != Outcome::Answered)
        return false;
    const int status =
        state->itemMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS")).toInt();
    // Uses the same rule as the modify action: status 1 gives false, any other or missing status
    // true.
    gray->itemMap[QStringLiteral("ITEM_SCRIPT_SIM_GRAY")] = status != 1;
    // Goes into the entry that the test action sends; that action clears the text before a new
    // run.
    shown->itemMap[QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT")] =
        state->itemMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_RESULT_STR")).toString();
    changeScreen(SCREEN);
    return reflect(SCREEN);
}
