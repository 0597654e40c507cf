#include "shutdownparam/ShutdownParamApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "common/RefusalPopup.h"

ShutdownParamApplyAction::ShutdownParamApplyAction(QObject *parent) : ShutdownParamAction(parent) {}

bool ShutdownParamApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    QString upsNumber;
    bool connected = false;
    if (!selectedUpsNumber(&upsNumber, &connected))
        return false;

    DataClass *parameters = entry(QStringLiteral("DATA_ID_SET_SHUTDOWN_PARAMETER_INFO"));
    CommandClass *setParameters = command(parameters, QStringLiteral("SET_SHUTDOWN_PARAM"));
    DataClass *backup = entry(QStringLiteral("DATA_ID_SET_MAX_BACKUP_TIME"));
    CommandClass *setBackup = command(backup, QStringLiteral("SET_MAX_BACKUP_TIME"));
    if (!setParameters || !setBackup)
        return false;
    keepCloseModes(setParameters);
    if (exchange(parameters) != Outcome::Answered)
        return false;
    // A refused submit writes nothing more.
    bool failed = refused(setParameters);
    QString failurePopupId = failedWritePopup(setParameters->result.toInt(), QStringLiteral("999"));
    if (!failed) {
        setBackup->argument1 = upsNumber;
        setBackup->destination = QStringLiteral("UPSController");
        if (exchange(backup) != Outcome::Answered)
            return false;
        // Without a UPS there is no backup time to set; the agent's refusal
        // of the empty UPS number is expected then.
        failed = connected && refused(setBackup);
        failurePopupId = failurePopup(setBackup->result.toInt(), QStringLiteral("999"));
    }

    if (!redisplay(eventScreen(event)))
        return false; // the failed redisplay has been reported
    if (failed) {
        popup(failurePopupId);
        return false;
    }
    return toast(QStringLiteral("0"));
}

// The screens do not edit the shutdown modes; what the agent holds goes
// back unchanged instead of the dictionary's 0.
void ShutdownParamApplyAction::keepCloseModes(CommandClass *set) const
{
    static const char *const modes[] = {"OS_CLOSE_MODE", "VSERVER_CLOSE_MODE",
                                        "GUEST_OS_CLOSE_MODE"};
    DataClass *info = entry(QStringLiteral("DATA_ID_GET_SHUTDOWN_PARAMETER_INFO"));
    const CommandClass *read = command(info, QStringLiteral("GET_SHUTDOWN_PARAM"));
    if (!read)
        return;
    for (const char *mode : modes) {
        const QString shown = QStringLiteral("ITEM_SHUTDOWN_PARAM_") + QLatin1String(mode);
        const QString sent = QStringLiteral("ITEM_SHUTDOWN_PARAM_SET_") + QLatin1String(mode);
        if (read->itemMap.contains(shown) && set->itemMap.contains(sent))
            set->itemMap[sent] = read->itemMap.value(shown).toInt();
    }
}
