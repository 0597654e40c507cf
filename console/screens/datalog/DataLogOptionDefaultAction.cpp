/*
 * Requests the default options and names the data log screen to show, both through the inherited
 * sendThenShow().
 */
#include "datalog/DataLogOptionDefaultAction.h"

DataLogOptionDefaultAction::DataLogOptionDefaultAction(QObject *parent) : LogRequestAction(parent)
{
}

bool DataLogOptionDefaultAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_GET_DATALOG_DEFAULT_OPTION"),
                        QStringLiteral("SCREEN_ID_DATA_LOG"));
}
