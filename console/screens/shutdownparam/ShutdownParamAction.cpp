/*
 * Gives the parameter actions their common ground: which UPS to name, how to show a screen afresh,
 * and when a result counts as refused. The redisplay runs the display action through an event
 * instead of reading anything here.
 */
#include "shutdownparam/ShutdownParamAction.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClassController.h"
#include "EventData.h"

ShutdownParamAction::ShutdownParamAction(QObject *parent) : UpsScreenAction(parent) {}

bool ShutdownParamAction::selectedUpsNumber(QString *number, bool *connected)
{
    // The count decides: with 0 UPSs the stored selection is ignored and the number is empty.
    int count = 0;
    if (!dataClasses() || !getUPSCount(&count))
        return false;
    *connected = count != 0;
    *number =
        *connected
            ? dataClasses()->getDataClassVar(QStringLiteral("ITEM_LOCAL_SELECT_UPS_NUM")).toString()
            : QString();
    return true;
}

bool ShutdownParamAction::redisplay(const QString &screenId)
{
    EventData show;
    show.target = screenId;
    // The display action reads this text as the parameter set; 0 asks for the current values, not
    // a preset.
    show.value = QStringLiteral("0");
    AbstractAppData payload(ConvertUtils().convToVariant(show));
    return AppEventTransmit::sendEventToController(
        QLatin1String("ACT_SHUTDOWN_PARAMETER_SETTING_DSP"), AppEventNames::EVT_ID_RUN, &payload,
        name(), controller());
}

bool ShutdownParamAction::refused(const CommandClass *command)
{
    // "0" and "5" count as carried out; "-1", an empty text and "abc" count as refused.
    bool numeric = false;
    const int result = command->result.toInt(&numeric);
    return !numeric || result < 0;
}
