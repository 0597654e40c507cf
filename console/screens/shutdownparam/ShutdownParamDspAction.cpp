/*
 * Gathers what the parameter screen needs in three exchanges before showing it: the parameters
 * with their gray-out states, the maximum backup time, and whether the Hyper-V service is
 * installed. The UPS number is settled first because the first two exchanges send it as an
 * argument. An unanswered exchange ends the run before the screen change, though entries read
 * earlier keep their new values.
 */
#include "shutdownparam/ShutdownParamDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

namespace {

const QString PARAMETERS = QStringLiteral("GET_SHUTDOWN_PARAM");
const QString GRAYOUT = QStringLiteral("GET_SHUTDOWN_PARAM_GRAYOUT");
const QString OS_GRAYOUT = QStringLiteral("GET_OSSHUTDOWNMODE_GRAYOUT");
const QString MAX_BACKUP = QStringLiteral("GET_MAX_BACKUP_TIME");

} // namespace

ShutdownParamDspAction::ShutdownParamDspAction(QObject *parent) : ShutdownParamAction(parent) {}

bool ShutdownParamDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const int parameterSet = eventData(event).toInt(); // 0 when empty or not a number
    QString upsNumber;
    bool connected = false;
    // With no UPS connected the number is empty and the readings still go out; a refusal of them
    // is not a failure here, it only zeroes the items.
    if (!selectedUpsNumber(&upsNumber, &connected))
        return false;
    if (!readParameters(parameterSet, upsNumber) || !readMaxBackupTime(upsNumber))
        return false;
    DataClass *hyperV = entry(QStringLiteral("DATA_ID_SHUTDOWN_PARAMETER_GRAYOUT"));
    CommandClass *installed = command(hyperV, QStringLiteral("GET_HYPERV_SERVICE_INSTALLED"));
    if (!installed)
        return false;
    installed->destination = QStringLiteral("OSController");
    if (exchange(hyperV, Write::AfterCheck) != Outcome::Answered)
        return false;
    // An id without an entry stops the run here, before any screen command is sent.
    const QString screenId = eventScreen(event);
    if (!entry(screenId))
        return false;
    changeScreen(screenId);
    // The reflect command names this screen even when the event asked for another one.
    reflect(QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING"));
    return true;
}

// One exchange carries all three commands, so each is prepared before it. `grayout` is used again
// afterwards, which relies on the exchange filling the existing command objects in place.
bool ShutdownParamDspAction::readParameters(int parameterSet, const QString &upsNumber)
{
    DataClass *info = entry(QStringLiteral("DATA_ID_GET_SHUTDOWN_PARAMETER_INFO"));
    CommandClass *parameters = command(info, PARAMETERS);
    CommandClass *grayout = command(info, GRAYOUT);
    CommandClass *osGrayout = command(info, OS_GRAYOUT);
    if (!parameters || !grayout || !osGrayout)
        return false;
    // The entry's own destination is not the component that answers.
    parameters->argument1 = parameterSet;
    parameters->destination = QStringLiteral("ShtdnController");
    grayout->argument1 = upsNumber;
    grayout->destination = QStringLiteral("UPSController");
    grayout->sendFlags = CommandClass::SEND_ARGUMENTS;
    osGrayout->destination = QStringLiteral("OSController");
    // It takes no argument; the entry's flag would append an empty one.
    osGrayout->sendFlags = 0;
    if (exchange(info, Write::AfterCheck) != Outcome::Answered)
        return false;
    // Only the UPS-dependent gray-out is cleared; the other two commands keep what the exchange
    // left in them.
    clearWhenRefused(grayout);
    return true;
}

bool ShutdownParamDspAction::readMaxBackupTime(const QString &upsNumber)
{
    DataClass *backup = entry(QStringLiteral("DATA_ID_GET_MAX_BACKUPTIME"));
    CommandClass *read = command(backup, MAX_BACKUP);
    if (!read)
        return false;
    // Set on every run, because the selected UPS may have changed since the last reading.
    read->argument1 = upsNumber;
    read->destination = QStringLiteral("UPSController");
    if (exchange(backup, Write::AfterCheck) != Outcome::Answered)
        return false;
    clearWhenRefused(read);
    return true;
}

// A refused answer must not leave another UPS's or session's values behind:
// the screen then treats the fields as not applicable.
void ShutdownParamDspAction::clearWhenRefused(CommandClass *command)
{
    if (!refused(command))
        return;
    // The keys stay and only the values become 0, so lookups by item name still find them.
    for (auto item = command->itemMap.begin(); item != command->itemMap.end(); ++item)
        item.value() = 0;
}
