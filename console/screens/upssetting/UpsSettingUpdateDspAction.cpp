/*
 * Exchanges the UPS list again and then redraws the UPS setting screen from the stored entries. A
 * negative result in the list is no failure here: sendData blanks the stored battery settings and
 * the redraw goes on. Only a missing entry or an unanswered exchange ends the refresh early.
 */
#include "upssetting/UpsSettingUpdateDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

UpsSettingUpdateDspAction::UpsSettingUpdateDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool UpsSettingUpdateDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *list = entry(QStringLiteral("DATA_ID_UPS_LIST"));
    if (!list)
        return false;
    if (!sendData(list))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_UPS_SETTING"));
    return reflect(QStringLiteral("SCREEN_ID_UPS_SETTING"));
}

bool UpsSettingUpdateDspAction::sendData(DataClass *entry)
{
    if (exchange(entry) != Outcome::Answered)
        return false;
    // Clearing happens before the caller redraws, so the screen is drawn from the blanked items.
    if (worstResult(entry) < 0)
        clearUpsSettings();
    return true;
}

void UpsSettingUpdateDspAction::clearUpsSettings()
{
    // Grayout and dates are cleared independently: a missing grayout command does not keep the
    // dates from being emptied.
    if (CommandClass *gray = command(entry(QStringLiteral("DATA_ID_GET_UPS_SETTING_GRAYOUT")),
                                     QStringLiteral("GET_AUTO_BATTERY_TEST_GRAYOUT")))
        gray->itemMap[QStringLiteral("ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY")] = 0;
    CommandClass *dates = command(entry(QStringLiteral("DATA_ID_GET_BATTERY_CHANGE_DATE")),
                                  QStringLiteral("GET_BATTERY_CHANGE_INFO"));
    if (!dates)
        return;
    for (const char *item :
         {"ITEM_UPS_SETTING_USE_START_DATE", "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE",
          "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE",
          "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE"})
        dates->itemMap[QLatin1String(item)] = QString();
}
