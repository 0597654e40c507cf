/*
 * Asks for the data log screen on a run event, without sending a request first.
 */
#include "datalog/DataLogDspAction.h"

DataLogDspAction::DataLogDspAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogDspAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
}
