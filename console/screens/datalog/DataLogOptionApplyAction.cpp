#include "datalog/DataLogOptionApplyAction.h"

DataLogOptionApplyAction::DataLogOptionApplyAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_SET_DATALOG_OPTION"));
    if (!request || !sendData(request))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
    return toast(QStringLiteral("0"));
}
