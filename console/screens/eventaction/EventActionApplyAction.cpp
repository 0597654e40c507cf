/*
 * Sends the stored event ids, then has the script list fetched and shown again by sending
 * ACT_ACTION_SETTING_DSP, and reports the outcome last. A refusal is kept in a local across that
 * redisplay, so the list is refreshed whether the agent accepted or refused.
 */
#include "eventaction/EventActionApplyAction.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "common/RefusalPopup.h"

EventActionApplyAction::EventActionApplyAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *store = entry(QStringLiteral("DATA_ID_SET_EVENT_ACTION"));
    CommandClass *set = command(store, QStringLiteral("SET_EVENT_ACTION"));
    if (!set)
        return false;
    if (exchange(store, Write::AfterCheck) != Outcome::Answered)
        return false;
    bool answered = false;
    const int result = set->result.toInt(&answered);
    // A result that is not a number counts as refused: toInt() gives 0 for it, which by its sign
    // alone would pass as success.
    const bool refused = result < 0 || !answered;

    EventData show;
    show.target = QStringLiteral("SCREEN_ID_ACTION_SETTING");
    AbstractAppData payload(ConvertUtils().convToVariant(show));
    if (!AppEventTransmit::sendEventToController(QLatin1String("ACT_ACTION_SETTING_DSP"),
                                                 AppEventNames::EVT_ID_RUN, &payload, name(),
                                                 controller()))
        return false; // the failed redisplay has been reported
    if (refused) {
        popup(failurePopup(result, QStringLiteral("999")));
        return false;
    }
    return toast(QStringLiteral("0"));
}
