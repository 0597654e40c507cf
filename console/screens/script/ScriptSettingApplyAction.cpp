/*
 * Checks and encrypts the edited values, sends them in one request, then reloads the list. The
 * request entry is shared table state, so the encrypted credentials are removed from it on each
 * path after they are filled in.
 */
#include "script/ScriptSettingApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/RefusalPopup.h"

ScriptSettingApplyAction::ScriptSettingApplyAction(QObject *parent) : ScriptSettingAction(parent) {}

bool ScriptSettingApplyAction::execActionEvent(AbstractAppEvent *event)
{
    static const char *const credentials[4] = {
        "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET",
        "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET",
        "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET",
        "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET",
    };
    if (!isRun(event))
        return false;
    DataClass *setting = entry(QStringLiteral("DATA_ID_SET_SCRIPT_INFO"));
    CommandClass *set = command(setting, QStringLiteral("SET_SCRIPT_SETTING"));
    if (!set)
        return false;
    const QString pathItem = QStringLiteral("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET");
    // Sent as a quoted text whatever the screen stored; only a file the
    // agent itself listed (or none, when it lists none).
    const QString path = set->itemMap.value(pathItem).toString();
    set->itemMap[pathItem] = path;
    // Runs before the path check, so the typed values are emptied even when the path is then
    // rejected.
    const bool encrypted = encryptCredentials(set, credentials);
    if (!encrypted || (!path.isEmpty() && !offeredFile(path))) {
        clearItems(set, credentials);
        popup(QStringLiteral("999"));
        return false;
    }
    const Outcome outcome = exchange(setting, Write::AfterCheck);
    // Comes before the outcome is looked at, so a failed exchange leaves no credentials in the
    // entry either.
    clearItems(set, credentials);
    if (outcome != Outcome::Answered)
        return false;
    if (refused(set)) {
        popup(failurePopup(set->result.toInt(), QStringLiteral("999")));
        return false;
    }
    // The toast appears only once the list has been fetched again.
    return showList() && toast(QStringLiteral("0"));
}
