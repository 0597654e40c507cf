/*
 * Parses the number from the event, sends it as the first argument of the delete request and
 * reloads the list after the answer.
 */
#include "script/ScriptSettingDeleteAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/RefusalPopup.h"

ScriptSettingDeleteAction::ScriptSettingDeleteAction(QObject *parent) : ScriptSettingAction(parent)
{
}

bool ScriptSettingDeleteAction::execActionEvent(AbstractAppEvent *event)
{
    int number = 0;
    // A malformed number must not delete script 0.
    if (!isRun(event) || !scriptNumber(eventData(event), &number))
        return false;
    DataClass *deletion = entry(QStringLiteral("DATA_ID_SCRIPT_DELETE"));
    CommandClass *remove = command(deletion, QStringLiteral("DELETE_SCRIPT_SETTING"));
    if (!remove)
        return false;
    remove->argument1 = number;
    if (exchange(deletion, Write::AfterCheck) != Outcome::Answered)
        return false;
    if (refused(remove)) {
        popup(failurePopup(remove->result.toInt(), QStringLiteral("999")));
        // The list is fetched again after a refusal too, so the screen follows the agent's current
        // scripts; the action still returns false.
        showList();
        return false;
    }
    return showList() && toast(QStringLiteral("2"));
}
