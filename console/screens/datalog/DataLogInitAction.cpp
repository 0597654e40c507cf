/*
 * Leaves the whole run to sendThenShow(), naming the request to send and the screen to show.
 */
#include "datalog/DataLogInitAction.h"

DataLogInitAction::DataLogInitAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogInitAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_INIT_SEARCH_DATALOG"),
                        QStringLiteral("SCREEN_ID_DATA_LOG"));
}
