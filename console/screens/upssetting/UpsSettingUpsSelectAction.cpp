/*
 * Reads the settings of a selected UPS through five entries, one request after another, and then
 * shows the UPS setting screen. Each pass of the loop addresses one command to the UPS and hands
 * its entry to sendData, which judges the reply and returns whether to go on. Two entries get
 * special treatment there: the choice list and the selected sensitivity.
 */
#include "upssetting/UpsSettingUpsSelectAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include <QPair>

UpsSettingUpsSelectAction::UpsSettingUpsSelectAction(QObject *parent) : UpsScreenAction(parent) {}

bool UpsSettingUpsSelectAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    // The event's data text is the ID of the selected UPS and goes into every request.
    const QString upsId = eventData(event);
    static const QList<QPair<QString, QString>> reads = {
        {QStringLiteral("DATA_ID_GET_UPS_SETTING_GRAYOUT"),
         QStringLiteral("GET_AUTO_BATTERY_TEST_GRAYOUT")},
        {QStringLiteral("DATA_ID_GET_UPS_SENSITIVITY_LIST"),
         QStringLiteral("GET_UPS_SENSITIVITY_LIST")},
        {QStringLiteral("DATA_ID_GET_AUTO_BATTERY_TEST"), QStringLiteral("GET_AUTO_BATTERY_TEST")},
        {QStringLiteral("DATA_ID_GET_SELECTED_SENSITIVITY"),
         QStringLiteral("GET_SELECTED_SENSITIVITY")},
        {QStringLiteral("DATA_ID_GET_BATTERY_CHANGE_DATE"),
         QStringLiteral("GET_BATTERY_CHANGE_INFO")},
    };
    for (const auto &read : reads) {
        DataClass *target = entry(read.first);
        CommandClass *get = command(target, read.second);
        // Entries read before a failure keep their new values; the screen change below is then
        // skipped.
        if (!get)
            return false;
        // The entries are shared and reused, so the ID must be written before each sending;
        // otherwise the request would still carry the previously selected UPS.
        get->argument1 = upsId;
        get->destination = QStringLiteral("UPSController");
        if (!sendData(target))
            return false;
    }
    return changeScreen(QStringLiteral("SCREEN_ID_UPS_SETTING"));
}

bool UpsSettingUpsSelectAction::sendData(DataClass *entry)
{
    ExternalCommunicationDataClass reply;
    // The raw reply is kept because error -3 has to be recognised before passesReplyCheck gets to
    // judge it.
    if (exchangeKeepingReply(entry, &reply) != Outcome::Answered)
        return false;
    const bool choiceList = entry->id == QLatin1String("DATA_ID_GET_UPS_SENSITIVITY_LIST");
    // The agent answers a UPS without voltage and sensitivity choices with a
    // bare -1, which its reply conversion cannot parse: that UPS has nothing
    // to choose, and the other settings are still worth reading.
    if (choiceList && reply.getCommuError() == ExternalCommunicationDataClass::EXT_COMM_ERROR(-3)) {
        // Emptied first, then reflected, so that no choices of the previous UPS remain; true lets
        // the loop go on to the next entry.
        clearSensitivityChoices(entry);
        reflect(entry->id);
        return true;
    }
    if (!passesReplyCheck(QVariant::fromValue(reply)))
        return false;
    if (!reportNegativeResult(entry))
        return false;
    // Each entry read here holds one command.
    const CommandClass *get = entry->commandMap.isEmpty() ? nullptr : entry->commandMap.first();
    // An entry without a command counts as 0, which triggers neither of the special cases below.
    const int result = get ? get->result.toInt() : 0;
    if (choiceList && result == 1)
        reflect(entry->id);
    if (entry->id == QLatin1String("DATA_ID_GET_SELECTED_SENSITIVITY") && result == 1)
        clearSelectedSensitivity(entry);
    return true;
}

void UpsSettingUpsSelectAction::clearSensitivityChoices(DataClass *entry)
{
    if (CommandClass *get = command(entry, QStringLiteral("GET_UPS_SENSITIVITY_LIST"))) {
        // Passed to UpsSettingChoiceModel::inputStringData, an empty text yields no rows.
        get->itemMap[QStringLiteral("ITEM_UPS_SETTING_VOLTAGE_LIST")] = QString();
        get->itemMap[QStringLiteral("ITEM_UPS_SETTING_SENSITIVITY_LIST")] = QString();
    }
}

void UpsSettingUpsSelectAction::clearSelectedSensitivity(DataClass *entry)
{
    // The UPS reports no current choice: show none rather than the last UPS's.
    if (CommandClass *get = command(entry, QStringLiteral("GET_SELECTED_SENSITIVITY"))) {
        get->itemMap[QStringLiteral("ITEM_UPS_SETTING_SELECTED_VOLTAGE")] = QString();
        get->itemMap[QStringLiteral("ITEM_UPS_SETTING_SELECTED_SENSITIVITY")] = QString();
    }
}
