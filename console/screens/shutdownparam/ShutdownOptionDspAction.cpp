#include "shutdownparam/ShutdownOptionDspAction.h"

ShutdownOptionDspAction::ShutdownOptionDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool ShutdownOptionDspAction::execActionEvent(AbstractAppEvent *)
{
    // Whatever the event carries, the screen shows the agent's options. A
    // refused reading carries no values, so the items keep the last ones.
    if (exchange(entry(QStringLiteral("DATA_ID_GET_SHUTDOWN_OPTION")), Write::AfterCheck) !=
        Outcome::Answered)
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_OPTION_SETTING"));
    return true;
}
