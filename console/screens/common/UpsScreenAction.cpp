/*
 * Carries a screen action through one request: the table entry is copied into a transport record
 * and sent, and the first reply record is written back into the same entry, where later steps read
 * the results. Arguments therefore have to be set before the exchange and results read after it.
 * The outcome tells the caller whether to go on. Screen changes, redisplays and toasts leave
 * through toView, which addresses the main view.
 */
#include "common/UpsScreenAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"
#include "common/RefusalPopup.h"

#include <QLatin1String>

UpsScreenAction::UpsScreenAction(QObject *parent) : AbstractActionObject(parent) {}

bool UpsScreenAction::isRun(AbstractAppEvent *event)
{
    return event && event->eventId() == AppEventNames::EVT_ID_RUN;
}

namespace {
// A null event or one without data gives a default EventData, so eventData and eventScreen need no
// check by their callers.
EventData eventDataOf(AbstractAppEvent *event)
{
    if (!event || !event->appData())
        return EventData();
    return ConvertUtils().convToEventData(event->appData()->getData());
}
} // namespace

QString UpsScreenAction::eventData(AbstractAppEvent *event)
{
    return eventDataOf(event).value;
}

QString UpsScreenAction::eventScreen(AbstractAppEvent *event)
{
    return eventDataOf(event).target;
}

// Returns the table's own object, not a copy: what is written through it stays in the table. Null
// without a controller or for an unknown id, which callers have to test.
DataClass *UpsScreenAction::entry(const QString &id) const
{
    return dataClasses() ? dataClasses()->dataClassMap.value(id, nullptr) : nullptr;
}

CommandClass *UpsScreenAction::command(DataClass *entry, const QString &name)
{
    return entry ? entry->commandMap.value(name, nullptr) : nullptr;
}

// Stops at the first missing command, and the ones named before it already hold the new value, so
// false does not mean that nothing changed. An empty list of names gives true.
bool UpsScreenAction::setFirstArgument(DataClass *entry, const QStringList &commands,
                                       const QVariant &value)
{
    for (const QString &name : commands) {
        CommandClass *found = command(entry, name);
        if (!found)
            return false;
        found->argument1 = value;
    }
    return true;
}

UpsScreenAction::Outcome UpsScreenAction::exchange(DataClass *entry, Write write, LostLink lost)
{
    if (!entry)
        return Outcome::NoAnswer;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass outgoing(*entry);
    QList<QVariant> response;
    // A screen being left needs no UPS re-check, whose lost link would lead
    // to the agent list after all.
    const int sent = lost == LostLink::ToAgentList
                         ? dataToUIServerWithUPSCheck(0, {QVariant::fromValue(outgoing)}, response)
                         : dataToUIServer(0, {QVariant::fromValue(outgoing)}, response);
    // Busy has to be picked out before the general test below, which would treat it as a lost link
    // and show a popup.
    if (sent == RETURN_ERR_COMMU_BUSY)
        return Outcome::NoAnswer;
    if (sent != 0) {
        if (lost == LostLink::ToAgentList) {
            ExternalCommuErrorProc();
        } else {
            // ExternalCommuErrorProc would lead to the agent list, so the popup and the disconnect
            // are done here one by one.
            showErrDialog(QStringLiteral("22"));
            if (agentAdapter())
                agentAdapter()->disconnectFromServer();
        }
        return Outcome::TransportFailed;
    }
    // An empty list has two causes; upsCheckReported() separates a failed UPS check, which has
    // already been reported, from a request that brought nothing.
    if (response.isEmpty())
        return upsCheckReported() ? Outcome::Rejected : Outcome::NoAnswer;
    const auto reply = response.first().value<ExternalCommunicationDataClass>();
    // In this mode the entry keeps the reply even when the check below refuses it and the outcome
    // is Rejected.
    if (write == Write::BeforeCheck)
        reply.convertToDataClass(entry);
    // The check judges the record, which all its commands share: once is enough.
    if (!passesReplyCheck(response.first()))
        return Outcome::Rejected;
    if (write == Write::AfterCheck)
        reply.convertToDataClass(entry);
    return Outcome::Answered;
}

// Does not call passesReplyCheck: the reply goes into the entry unjudged, and a caller that needs
// the verdict asks for it with the record it gets back. The reply pointer must not be null, and
// its target is assigned only when the outcome is Answered.
UpsScreenAction::Outcome
UpsScreenAction::exchangeKeepingReply(DataClass *entry, ExternalCommunicationDataClass *reply)
{
    if (!entry)
        return Outcome::NoAnswer;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass outgoing(*entry);
    QList<QVariant> response;
    const int sent = dataToUIServerWithUPSCheck(0, {QVariant::fromValue(outgoing)}, response);
    if (sent == RETURN_ERR_COMMU_BUSY)
        return Outcome::NoAnswer;
    if (sent != 0) {
        ExternalCommuErrorProc();
        return Outcome::TransportFailed;
    }
    if (response.isEmpty())
        return upsCheckReported() ? Outcome::Rejected : Outcome::NoAnswer;
    *reply = response.first().value<ExternalCommunicationDataClass>();
    reply->convertToDataClass(entry);
    return Outcome::Answered;
}

// The check receives the raw record rather than the entry, so it can run before or after the entry
// is written; both Write modes rely on that.
bool UpsScreenAction::passesReplyCheck(const QVariant &reply)
{
    AbstractAppData payload(reply);
    return AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                   AppEventNames::EVT_ID_RUN, &payload, name(),
                                                   controller());
}

// Starting at 0 keeps positive results out: 4 and 7 give 0, while 0, -3 and -1 give -3. A result
// that is not a number ends the search with -1 at once, even after a lower one: -5 followed by an
// empty text gives -1. A null entry gives 0.
int UpsScreenAction::worstResult(const DataClass *entry)
{
    int worst = 0;
    if (!entry)
        return worst;
    for (const CommandClass *each : entry->commandMap) {
        if (!each)
            continue;
        bool ok = false;
        const int result = each->result.toInt(&ok);
        if (!ok)
            return -1;
        worst = qMin(worst, result);
    }
    return worst;
}

// The popup id comes from failurePopup, which gets the worst result and "999". A null entry counts
// as having no negative result.
bool UpsScreenAction::reportNegativeResult(const DataClass *entry)
{
    const int worst = worstResult(entry);
    if (worst >= 0)
        return true;
    popup(failurePopup(worst, QStringLiteral("999")));
    return false;
}

bool UpsScreenAction::reportingExchange(DataClass *entry)
{
    if (exchange(entry) != Outcome::Answered)
        return false;
    // A refusal is told to the user; the screen itself goes on.
    reportNegativeResult(entry);
    return true;
}

// Negative results are not looked at here; a caller that cares has to read them from the entry.
bool UpsScreenAction::silentExchange(DataClass *entry)
{
    return exchange(entry) == Outcome::Answered;
}

// The view gets a copy of the screen's entry, so the entry must be up to date before this call.
bool UpsScreenAction::changeScreen(const QString &screenId)
{
    DataClass *screen = entry(screenId);
    if (!screen)
        return false;
    return toView(QLatin1String("CMD_ID_CHANGE"), ConvertUtils().convToVariant(DataClass(*screen)));
}

bool UpsScreenAction::reflect(const QString &entryId)
{
    DataClass *target = entry(entryId);
    if (!target)
        return false;
    return toView(QLatin1String("CMD_ID_REFLECT"),
                  ConvertUtils().convToVariant(DataClass(*target)));
}

bool UpsScreenAction::toast(const QString &messageId)
{
    EventData data;
    data.value = messageId;
    return toView(AppEventNames::CMD_ID_TOAST, ConvertUtils().convToVariant(data));
}

bool UpsScreenAction::popup(const QString &messageId)
{
    return showErrDialog(messageId);
}

bool UpsScreenAction::toView(QLatin1String command, const QVariant &payload)
{
    AbstractAppData data(payload);
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN, command, &data, name(),
                                                   controller());
}
