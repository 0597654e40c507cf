/*
 * Resets the form entry that the modify action loads, then switches to the screen named in the
 * event. Blanking has to come before the zeros, since it covers each item in the entry.
 */
#include "script/ScriptSettingNewAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ScriptSettingNewAction::ScriptSettingNewAction(QObject *parent) : ScriptSettingAction(parent) {}

bool ScriptSettingNewAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    CommandClass *form = command(entry(QStringLiteral("DATA_ID_GET_SCRIPT_INFO")),
                                 QStringLiteral("GET_SCRIPT_SETTING"));
    if (!form)
        return false;
    // The numbers of a new script start at 0; the choices are left unset
    // for the screen's own defaults.
    static const char *const numbers[] = {"CONNECT_RETRY_COUNT", "CONNECT_TIMEOUT",
                                          "SHUTDOWN_COMMAND_EXEC_TIME"};
    for (auto item = form->itemMap.begin(); item != form->itemMap.end(); ++item)
        item.value() = QString();
    // Builds the item names from their middle part, for example
    // "ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET".
    for (const char *number : numbers)
        form->itemMap[QStringLiteral("ITEM_SCRIPT_SETTING_") + QLatin1String(number) +
                      QStringLiteral("_GET")] = 0;
    const QString screen = eventScreen(event);
    // The screen must have an entry in the table; otherwise the view stays where it is.
    if (!entry(screen))
        return false;
    changeScreen(screen);
    return true;
}
