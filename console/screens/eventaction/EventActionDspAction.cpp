/*
 * Fetches the script list into its table entry first and changes the screen once it has been
 * answered.
 */
#include "eventaction/EventActionDspAction.h"

EventActionDspAction::EventActionDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *scripts = entry(QStringLiteral("DATA_ID_GET_EVENT_ACTION_LIST"));
    // The screen's entry is checked before sending, so nothing is fetched when that entry is
    // absent.
    if (!scripts || !entry(QStringLiteral("SCREEN_ID_ACTION_SETTING")))
        return false;
    // A refused reply leaves the stored list as it was.
    if (exchange(scripts, Write::AfterCheck) != Outcome::Answered)
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_ACTION_SETTING"));
    return true;
}
