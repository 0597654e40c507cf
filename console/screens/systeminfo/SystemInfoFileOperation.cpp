/*
 * Runs three file operations through one function, so that an operation differs from the others
 * only in its constant description. The function looks the command up in the shared data table,
 * sends its entry and then reads the result from that same command object. The user is told the
 * outcome before the view is asked to change screen.
 */
#include "SystemInfoFileOperation.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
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

#include <memory>

// clang-format off
const SystemInfoFileOperation SystemInfoFileOperation::save{
    "DATA_ID_SAVE_SYSTEM_INFO", "SAVE_SYSTEM_INFO", true, "54", true, "52",
    {{RefusalCodes::NO_OS_NAME, "56"}, {RefusalCodes::FOLDER_NOT_WRITABLE, "55"}, {0, nullptr}},
    "SCREEN_ID_SYSTEM_INFO"};
// Both flags are false, so success ends in the last branch below, as a toast with message 4.
const SystemInfoFileOperation SystemInfoFileOperation::exportSettings{
    "DATA_ID_EXPORT_SYSTEM_INFO", "EXPORT_SYSTEM_INFO", false, "4", false, "50", {{0, nullptr}},
    "SCREEN_ID_MANUAL_OPERATE"};
const SystemInfoFileOperation SystemInfoFileOperation::importSettings{
    "DATA_ID_IMPORT_SYSTEM_INFO", "IMPORT_SYSTEM_INFO", false, "53", true, "51",
    {{RefusalCodes::ARCHIVE_ENCRYPTED, "57"}, {0, nullptr}}, "SCREEN_ID_MANUAL_OPERATE"};
// clang-format on

bool runSystemInfoFileOperation(AbstractActionObject &action, const SystemInfoFileOperation &op,
                                AbstractAppEvent *event)
{
    // An event that is missing or carries no data gives an empty id, not an early return.
    const QString upsId = event && event->appData()
                              ? ConvertUtils().convToEventData(event->appData()->getData()).value
                              : QString();
    DataClass *entry = action.dataClasses()
                           ? action.dataClasses()->dataClassMap.value(QLatin1String(op.entryId))
                           : nullptr;
    CommandClass *command =
        entry ? entry->commandMap.value(QLatin1String(op.commandName)) : nullptr;
    // A missing table, entry or command ends here, before the box appears or anything is sent.
    if (!command)
        return false;

    // The save's box: shown before the request goes out, closed on every way
    // out of the call.
    std::unique_ptr<RequestWaitBox> progress;
    if (op.sendsUpsAndLocale) {
        command->argument1 = upsId;
        command->argument2 = QLocale().name();
        progress = std::make_unique<RequestWaitBox>(QCoreApplication::translate(
            "SystemInfoSaveAction", "ファイル出力処理中。しばらくお待ちください。"));
    }
    if (!action.ExternalCommuCommonProc(entry))
        return false;

    // toInt() gives 0 for text that is no number, which would pass for success, so numeric keeps
    // the two apart. "0" is success, "7" is looked up as reason 7, and an empty result goes on as
    // RefusalCodes::FAILED.
    bool numeric = false;
    const int result = command->result.toInt(&numeric);
    QStringList arguments;
    if (!numeric || result != 0)
        action.showErrDialog(refusalPopupFor(op.reasons, numeric ? result : RefusalCodes::FAILED,
                                             op.failureId, &arguments),
                             arguments);
    else if (op.successAsDialog && op.sendsUpsAndLocale)
        action.showErrDialog(QLatin1String(op.successId), {agentOutputFolder()});
    else if (op.successAsDialog)
        action.showErrDialog(QLatin1String(op.successId));
    else
        action.displayToast(QLatin1String(op.successId));
    // Closed by hand so that the box is gone before the screen changes; the early return after a
    // failed exchange leaves this to the unique_ptr.
    progress.reset();
    return sendEntryToView(action, "CMD_ID_CHANGE", QLatin1String(op.screenAfter));
}
