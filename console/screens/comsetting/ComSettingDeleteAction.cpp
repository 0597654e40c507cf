/*
 * Deletes the port and then hands the reload to the display action by an event, so it fetches no
 * list itself.
 */
#include "comsetting/ComSettingDeleteAction.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "EventData.h"

ComSettingDeleteAction::ComSettingDeleteAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingDeleteAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !sendPassed(QStringLiteral("DATA_ID_DELETE_COMPORT")))
        return false;
    EventData redisplay;
    redisplay.target = SCREEN;
    redisplay.value = QStringLiteral("0");
    AbstractAppData payload(ConvertUtils().convToVariant(redisplay));
    // The result is not used: the port is already deleted, so the toast confirms that even when
    // the redisplay fails.
    AppEventTransmit::sendEventToController(QLatin1String("ACT_COMMUNICATION_SETTINGS_DSP"),
                                            AppEventNames::EVT_ID_RUN, &payload, name(),
                                            controller());
    return toast(QStringLiteral("2"));
}
