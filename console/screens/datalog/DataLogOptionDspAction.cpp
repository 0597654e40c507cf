/*
 * Requests the current options through sendThenShow(), which is also given the data log screen to
 * show.
 */
#include "datalog/DataLogOptionDspAction.h"

DataLogOptionDspAction::DataLogOptionDspAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogOptionDspAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_GET_DATALOG_OPTION"),
                        QStringLiteral("SCREEN_ID_DATA_LOG"));
}
