/*
 * Shows the option screen by running the display action as an event of its own, so the reading
 * from the agent and the screen change both happen there.
 */
#include "shutdownparam/ShutdownOptionAction.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "EventData.h"

ShutdownOptionAction::ShutdownOptionAction(QObject *parent) : UpsScreenAction(parent) {}

bool ShutdownOptionAction::redisplay()
{
    EventData show;
    // ShutdownOptionDspAction does not look at this target; it names the screen itself.
    show.target = QStringLiteral("SCREEN_ID_OPTION_SETTING");
    AbstractAppData payload(ConvertUtils().convToVariant(show));
    return AppEventTransmit::sendEventToController(QLatin1String("ACT_OPTION_SETTING_DSP"),
                                                   AppEventNames::EVT_ID_RUN, &payload, name(),
                                                   controller());
}
