/*
 * Sends nothing to the agent; a run event only brings up the toast.
 */
#include "datalog/DataLogOptionCancelAction.h"

DataLogOptionCancelAction::DataLogOptionCancelAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogOptionCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
