/*
 * Sends one settings request and reduces its end to a Sent value, showing the popups on the way,
 * so that the actions only decide whether to go on. Replies land in the shared table entries.
 * Actions therefore fetch first and call showScreen or reflectItems last.
 */
#include "comsetting/ComSettingAction.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"
#include "common/RefusalPopup.h"

const QString ComSettingAction::SCREEN = QStringLiteral("SCREEN_ID_COMMUNICATION_SETTINGS");

ComSettingAction::ComSettingAction(QObject *parent) : UpsScreenAction(parent) {}

// The reply is written before it is checked because worstResult reads the entry's commands. After
// a refused reply check the entry thus already holds the new reply, although the result is Failed.
ComSettingAction::Sent ComSettingAction::send(DataClass *entry, const QString &refusalPopup,
                                              const QString &lostPopup)
{
    if (!entry)
        return Sent::Failed;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass outgoing(*entry);
    QList<QVariant> response;
    const int sent = dataToUIServerWithUPSCheck(0, {QVariant::fromValue(outgoing)}, response);
    if (sent == RETURN_ERR_COMMU_BUSY)
        return Sent::Failed;
    if (sent != 0) {
        popup(lostPopup);
        if (agentAdapter())
            agentAdapter()->disconnectFromServer();
        // This is the one ending that changes the screen, so a caller that goes on after other
        // failures has to stop at Disconnected.
        changeScreen(QStringLiteral("SCREEN_ID_AGENT_LIST"));
        return Sent::Disconnected;
    }
    if (response.isEmpty())
        return Sent::Failed;
    response.first().value<ExternalCommunicationDataClass>().convertToDataClass(entry);
    if (!passesReplyCheck(response.first()))
        return Sent::Failed;
    const int worst = worstResult(entry);
    if (worst < 0) {
        if (!refusalPopup.isEmpty())
            popup(failurePopup(worst, refusalPopup));
        return Sent::Refused;
    }
    return Sent::Passed;
}

bool ComSettingAction::sendPassed(const QString &entryId, const QString &refusalPopup)
{
    return send(entry(entryId), refusalPopup) == Sent::Passed;
}

// An entry without commands is turned away before sending, since worstResult would find nothing
// negative in it and the read would pass.
bool ComSettingAction::readSettings(int which, const QString &lostPopup)
{
    DataClass *info = entry(QStringLiteral("DATA_ID_GET_COM_INFO"));
    if (!info || info->commandMap.isEmpty())
        return false;
    for (CommandClass *each : info->commandMap)
        if (each)
            each->argument1 = which;
    return send(info, QStringLiteral("999"), lostPopup) == Sent::Passed;
}

// Sends the same entry as showScreen, but with CMD_ID_ITEM instead of the screen change command.
bool ComSettingAction::reflectItems()
{
    DataClass *screen = entry(SCREEN);
    if (!screen)
        return false;
    AbstractAppData payload(ConvertUtils().convToVariant(DataClass(*screen)));
    return AppEventTransmit::sendEventToController(
        AppEventNames::VIEW_MAIN, AppEventNames::CMD_ID_ITEM, &payload, name(), controller());
}
