/*
 * Hands the event to the shared runLogFileOutput with the event log's PDF output settings.
 */
#include "eventlog/EventLogPdfAction.h"

#include "common/LogFileOutput.h"

EventLogPdfAction::EventLogPdfAction(QObject *parent) : AbstractActionObject(parent) {}

bool EventLogPdfAction::execActionEvent(AbstractAppEvent *event)
{
    return runLogFileOutput(*this, LogFileOutput::eventLogPdf, event);
}
