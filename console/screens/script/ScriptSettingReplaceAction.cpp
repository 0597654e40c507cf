/*
 * Sends the swap entry with the arguments it already holds; this action sets none itself.
 */
#include "script/ScriptSettingReplaceAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/RefusalPopup.h"

ScriptSettingReplaceAction::ScriptSettingReplaceAction(QObject *parent)
    : ScriptSettingAction(parent)
{
}

bool ScriptSettingReplaceAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *swap = entry(QStringLiteral("DATA_ID_SCRIPT_REPLACE"));
    CommandClass *order = command(swap, QStringLiteral("SWAP_SCRIPT_SETTING_PRIORITY"));
    if (!order || exchange(swap, Write::AfterCheck) != Outcome::Answered)
        return false;
    const bool swapped = !refused(order);
    if (!swapped)
        popup(failurePopup(order->result.toInt(), QStringLiteral("999")));
    // showList() stands first so that the list is reloaded after a refusal as well; the result is
    // true only if both succeeded.
    return showList() && swapped;
}
