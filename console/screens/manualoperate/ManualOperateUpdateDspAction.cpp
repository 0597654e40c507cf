/*
 * Refreshes the manual operation screen for the UPS already selected, fetching its self-test
 * result and then the UPS list through silent exchanges.
 */
#include "manualoperate/ManualOperateUpdateDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateUpdateDspAction::ManualOperateUpdateDspAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateUpdateDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const DataClass *local = entry(QStringLiteral("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO"));
    const CommandClass *chosen =
        local ? local->commandMap.value(QStringLiteral("MANUAL_OPERATE_UPS_SELECT_LOCALDATA"))
              : nullptr;
    if (!chosen)
        return false;
    const QString upsId =
        chosen->itemMap.value(QStringLiteral("ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA"))
            .toString();
    // No UPS chosen yet: nothing to follow.
    if (upsId.isEmpty() || upsId == QLatin1String("0"))
        return false;
    // The result query comes before the list, the reverse of the order used when the screen is
    // opened.
    DataClass *result = entry(QStringLiteral("DATA_ID_GET_RESULT_SELF_TEST"));
    if (!setFirstArgument(result, {QStringLiteral("GET_SELF_TEST_RESULT")}, upsId))
        return false;
    if (!sendData(result))
        return false;
    // If either exchange fails, the screen is left as it is.
    if (!sendData(entry(QStringLiteral("DATA_ID_UPS_LIST"))))
        return false;
    // The return value of the screen change is not used; the one from reflect() decides what the
    // caller gets.
    changeScreen(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
    return reflect(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
}

bool ManualOperateUpdateDspAction::sendData(DataClass *entry)
{
    return silentExchange(entry);
}
