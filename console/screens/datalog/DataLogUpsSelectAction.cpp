/*
 * Ignores the event and returns false; nothing is sent or shown.
 */
#include "datalog/DataLogUpsSelectAction.h"

DataLogUpsSelectAction::DataLogUpsSelectAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogUpsSelectAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event)
    return false;
}
