/*
 * Hands the event to the shared runLogFileOutput with the event log's save output settings.
 */
#include "eventlog/EventLogSaveAction.h"

#include "common/LogFileOutput.h"

EventLogSaveAction::EventLogSaveAction(QObject *parent) : AbstractActionObject(parent) {}

bool EventLogSaveAction::execActionEvent(AbstractAppEvent *event)
{
    return runLogFileOutput(*this, LogFileOutput::eventLogSave, event);
}
