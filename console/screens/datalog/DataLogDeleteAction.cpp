/*
 * On a run event, sends the delete-all request and, if that succeeds, shows a toast and moves to
 * the data log screen.
 */
#include "datalog/DataLogDeleteAction.h"

DataLogDeleteAction::DataLogDeleteAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogDeleteAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_DELETE_ALL_DATALOG"));
    if (!request || !sendData(request))
        return false;
    toast(QStringLiteral("2"));
    return changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
}
