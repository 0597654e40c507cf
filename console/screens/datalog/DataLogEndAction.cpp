/*
 * Sends the request that ends the search on a run event and returns false whatever comes of it.
 */
#include "datalog/DataLogEndAction.h"

DataLogEndAction::DataLogEndAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogEndAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    if (DataClass *request = entry(QStringLiteral("DATA_ID_END_SEARCH_DATALOG")))
        sendDataStaying(request);
    return false;
}
