/*
 * Turns the choice of a UPS into three reads sent one after another, each with the chosen UPS id
 * as its first argument, and then switches to the manual operation screen. The first read that
 * cannot be prepared or exchanged ends the action with false, so the screen change is reached only
 * after all three have succeeded.
 */
#include "manualoperate/ManualOperateUpsSelectAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include <QPair>

ManualOperateUpsSelectAction::ManualOperateUpsSelectAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateUpsSelectAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const QString upsId = eventData(event);
    static const QList<QPair<QString, QString>> reads = {
        {QStringLiteral("DATA_ID_GET_ENABLED_UPS_BUZZER"),
         QStringLiteral("GET_ENABLED_UPS_BUZZER")},
        {QStringLiteral("DATA_ID_GET_OUTPUT_B_STATE"), QStringLiteral("GET_OUTPUT_B_STATE")},
        {QStringLiteral("DATA_ID_GET_OUTPUT_C_STATE"), QStringLiteral("GET_OUTPUT_C_STATE")},
    };
    for (const auto &read : reads) {
        DataClass *target = entry(read.first);
        if (!setFirstArgument(target, {read.second}, upsId))
            return false;
        if (!sendData(target))
            return false;
    }
    return changeScreen(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
}

bool ManualOperateUpsSelectAction::sendData(DataClass *entry)
{
    return reportingExchange(entry);
}
