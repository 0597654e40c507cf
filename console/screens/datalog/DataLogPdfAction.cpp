/*
 * Passes itself, the PDF variant and the event to runLogFileOutput(), which does the work.
 */
#include "datalog/DataLogPdfAction.h"

#include "common/LogFileOutput.h"

DataLogPdfAction::DataLogPdfAction(QObject *parent) : AbstractActionObject(parent) {}

bool DataLogPdfAction::execActionEvent(AbstractAppEvent *event)
{
    return runLogFileOutput(*this, LogFileOutput::dataLogPdf, event);
}
