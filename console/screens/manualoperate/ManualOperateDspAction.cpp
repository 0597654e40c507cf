/*
 * Fetches the UPS list and then the self-test result of the UPS selected in the local table, and
 * changes to the event's screen only if both exchanges succeed.
 */
#include "manualoperate/ManualOperateDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateDspAction::ManualOperateDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool ManualOperateDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    if (!ExternalCommuCommonProc(entry(QStringLiteral("DATA_ID_UPS_LIST"))))
        return false;
    const DataClass *local = entry(QStringLiteral("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO"));
    const CommandClass *chosen =
        local ? local->commandMap.value(QStringLiteral("MANUAL_OPERATE_UPS_SELECT_LOCALDATA"))
              : nullptr;
    if (!chosen)
        return false;
    // The id comes from the console's local entry, not from the event; a missing item gives an
    // empty string.
    const QString upsId =
        chosen->itemMap.value(QStringLiteral("ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA"))
            .toString();
    DataClass *result = entry(QStringLiteral("DATA_ID_GET_RESULT_SELF_TEST"));
    if (!setFirstArgument(result, {QStringLiteral("GET_SELF_TEST_RESULT")}, upsId))
        return false;
    if (!sendData(result))
        return false;
    // The target screen is taken from the event, whereas the other actions of this group name the
    // manual operation screen themselves.
    return changeScreen(eventScreen(event));
}

bool ManualOperateDspAction::sendData(DataClass *entry)
{
    return reportingExchange(entry);
}
