/*
 * Prepares the simulation entry, sends it and shows the screen again. It follows the same order as
 * the apply action: encrypt, check the path, exchange, empty the credentials.
 */
#include "script/ScriptSettingTestAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ScriptSettingTestAction::ScriptSettingTestAction(QObject *parent) : ScriptSettingAction(parent) {}

bool ScriptSettingTestAction::execActionEvent(AbstractAppEvent *event)
{
    static const char *const credentials[4] = {
        "ITEM_SCRIPT_SETTING_EXEC_LOGIN_USER_ID",
        "ITEM_SCRIPT_SETTING_EXEC_LOGIN_USER_PASSWORD",
        "ITEM_SCRIPT_SETTING_EXEC_LOGIN_ADM_USER_ID",
        "ITEM_SCRIPT_SETTING_EXEC_LOGIN_ADM_USER_PASSWORD",
    };
    if (!isRun(event))
        return false;
    DataClass *simulation = entry(QStringLiteral("DATA_ID_SCRIPT_SIMULATION"));
    CommandClass *run = command(simulation, QStringLiteral("EXEC_SCRIPT_SIMULATION"));
    if (!run)
        return false;
    const QString pathItem = QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_FILE_PATH");
    const QString resultItem = QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT");
    const QString path = run->itemMap.value(pathItem).toString();
    run->itemMap[pathItem] = path;
    // Without a value the item is left out: the last answer must not travel
    // as a thirteenth argument.
    run->itemMap[resultItem] = QVariant();
    const bool encrypted = encryptCredentials(run, credentials);
    // An empty path is accepted; any other must match a file in the last stored list.
    if (!encrypted || (!path.isEmpty() && !offeredFile(path))) {
        clearItems(run, credentials);
        popup(QStringLiteral("999"));
        return false;
    }
    const Outcome outcome = exchange(simulation, Write::AfterCheck);
    // Needed whatever the outcome, as the entry stays in the table after the request.
    clearItems(run, credentials);
    if (outcome != Outcome::Answered)
        return false;
    // The screen is shown after a refusal too; the refusal appears only in the false return,
    // without a popup from here.
    changeScreen(SCREEN);
    return !refused(run);
}
