/*
 * Runs the four log file outputs from one routine, driven by a constant record for each. The
 * record names the dictionary entry and command, says which arguments to send, and gives the
 * popups and the screen to return to. runLogFileOutput fills the command, sends the entry, reads
 * the result back from the same command and reports it. A new output needs a new record rather
 * than new code, as long as its arguments follow the same order.
 */
#include "common/LogFileOutput.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "RefusalCodes.h"
#include "RequestWaitBox.h"
#include "common/AgentOutputFolder.h"
#include "sendcommand/EntryToView.h"

#include <QCoreApplication>
#include <QLocale>

// clang-format off
const LogFileOutput LogFileOutput::eventLogSave{
    "DATA_ID_EVENTLOG_SAVE", "SAVE_EVENTLOG", false, true, "60", "65", "SCREEN_ID_EVENT_LOG"};
const LogFileOutput LogFileOutput::eventLogPdf{
    "DATA_ID_EVENTLOG_MAKE_PDF", "MAKE_PDF_EVENTLOG", false, false, "61", "66", "SCREEN_ID_EVENT_LOG"};
// The two flags are sendsUps and sendsLocale, in that order; the popup ids after them are the
// general failure and the unwritable folder.
const LogFileOutput LogFileOutput::dataLogSave{
    "DATA_ID_DATALOG_SAVE", "SAVE_DATALOG", true, true, "70", "76", "SCREEN_ID_DATA_LOG"};
const LogFileOutput LogFileOutput::dataLogPdf{
    "DATA_ID_DATALOG_MAKE_PDF", "MAKE_PDF_DATALOG", true, false, "71", "77", "SCREEN_ID_DATA_LOG"};
// clang-format on

bool runLogFileOutput(AbstractActionObject &action, const LogFileOutput &output,
                      AbstractAppEvent *event)
{
    // Shown before the request goes out; closed on every way out.
    const RequestWaitBox progress(QCoreApplication::translate(
        "LogFileOutput", "ファイル出力処理中。しばらくお待ちください。"));
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    DataClass *entry = action.dataClasses()
                           ? action.dataClasses()->dataClassMap.value(QLatin1String(output.entryId))
                           : nullptr;
    CommandClass *command =
        entry ? entry->commandMap.value(QLatin1String(output.commandName)) : nullptr;
    if (!command)
        return false;
    // Arguments are packed from the front. The data log save sends the UPS in argument1 and the
    // locale in argument2, the event log save has the locale in argument1, the data log PDF sends
    // just the UPS, and the event log PDF sets neither.
    QVariant *next = &command->argument1;
    if (output.sendsUps) {
        *next = event->appData() ? ConvertUtils().convToEventData(event->appData()->getData()).value
                                 : QString();
        next = &command->argument2;
    }
    if (output.sendsLocale)
        *next = QLocale().name();
    // A result left from an earlier run must not pass for this one.
    command->result = -1;
    // On failure the method leaves without changing the screen.
    if (!action.ExternalCommuCommonProc(entry))
        return false;

    // A result that is not a number must not count as success: toInt() gives 0 for it too, so the
    // flag is tested along with the value.
    bool numeric = false;
    const int result = command->result.toInt(&numeric);
    if (numeric && result == 0) {
        action.showErrDialog(QStringLiteral("54"), {agentOutputFolder()});
    } else {
        // The list has one reason and its end mark. For the event log save, an unwritable folder
        // gives popup "65" with the folder's name, and any other failure gives "60" without
        // arguments.
        const RefusalPopup reasons[] = {{RefusalCodes::FOLDER_NOT_WRITABLE, output.folderFailureId},
                                        {0, nullptr}};
        QStringList arguments;
        const QString popup = refusalPopupFor(reasons, numeric ? result : RefusalCodes::FAILED,
                                              output.failureId, &arguments);
        action.showErrDialog(popup, arguments);
    }
    // The log screen comes back after success and failure alike, so the return value tells whether
    // the view took the change, not whether the file was written.
    return sendEntryToView(action, "CMD_ID_CHANGE", QLatin1String(output.screenAfter));
}
