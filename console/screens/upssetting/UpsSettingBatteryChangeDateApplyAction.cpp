/*
 * Gives the write-and-read sequence of UpsSettingApplyAction its battery-date entries and converts
 * the dates stored by the screen for the request. The base calls prepare() before it sends, so the
 * converted values must be in the set command's itemMap when prepare() returns.
 */
#include "upssetting/UpsSettingBatteryChangeDateApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"

#include <QDate>
#include <QRegularExpression>

UpsSettingBatteryChangeDateApplyAction::UpsSettingBatteryChangeDateApplyAction(QObject *parent)
    : UpsSettingApplyAction(QStringLiteral("DATA_ID_SET_UPS_BATTERY_CHANGE_INFO"),
                            QStringLiteral("SET_UPS_BATTERY_CHANGE_INFO"),
                            QStringLiteral("DATA_ID_GET_BATTERY_CHANGE_DATE"),
                            QStringLiteral("GET_BATTERY_CHANGE_INFO"), parent)
{
}

// "2024-03-09" becomes "20240309". Both tests must hold: "2024-02-30" fits the pattern but is no
// real date, so it gives "00000000", as does an empty text.
QString UpsSettingBatteryChangeDateApplyAction::toAgentDate(const QString &screenDate)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(screenDate, QStringLiteral("yyyy-MM-dd"));
    if (!form.match(screenDate).hasMatch() || !date.isValid())
        return QStringLiteral("00000000");
    return date.toString(QStringLiteral("yyyyMMdd"));
}

void UpsSettingBatteryChangeDateApplyAction::prepare(CommandClass *setCommand)
{
    const CommandClass *local = command(entry(QStringLiteral("DATA_LOCAL_ID_UPS_SETTING")),
                                        QStringLiteral("UPS_SETTING_LOCALDATA"));
    // A missing local entry or item reads as an empty text, so its date goes out as "00000000" and
    // the request's items are still all filled.
    auto screenDate = [local](const char *item) {
        return toAgentDate(local ? local->itemMap.value(QLatin1String(item)).toString()
                                 : QString());
    };
    const QString use = screenDate("ITEM_UPS_SETTING_LOCALDATA_USE_START_DATE");
    const QString replaced = screenDate("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_DATE");
    const QString next = screenDate("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_NEXT_DATE");
    setCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SET_USE_START_DATE")] = use;
    setCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_DATE")] = replaced;
    // The one replacement date of the screen fills two items of the request.
    setCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_LAST_DATE")] =
        replaced;
    setCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_NEXT_DATE")] =
        next;
}
