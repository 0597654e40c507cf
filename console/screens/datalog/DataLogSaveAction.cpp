/*
 * Passes itself, the save variant and the event to runLogFileOutput(), which does the work.
 */
#include "datalog/DataLogSaveAction.h"

#include "common/LogFileOutput.h"

DataLogSaveAction::DataLogSaveAction(QObject *parent) : AbstractActionObject(parent) {}

bool DataLogSaveAction::execActionEvent(AbstractAppEvent *event)
{
    return runLogFileOutput(*this, LogFileOutput::dataLogSave, event);
}
