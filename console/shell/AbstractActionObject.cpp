/*
 * Carries an action's requests to the agent and its commands to the main view. A record goes out
 * as a copy through ExternalCommuCommonProc(), its reply is first checked by another action, and
 * only then is the caller's record overwritten. Requests sent with the UPS check are preceded by a
 * count request when the last check is too old. The flags for "busy" and "already reported"
 * describe the latest exchange and tell callers whether the user has seen a message.
 */
#include "AbstractActionObject.h"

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

#include <QElapsedTimer>

namespace {

qint64 monotonicMs()
{
    // Started once, on the first call, and shared by all actions, so their times can be compared.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

const QString UPS_COUNT_ENTRY = QStringLiteral("DATA_ID_GET_UPS_CONNECTED_COUNT");
const QString UPS_COUNT_COMMAND = QStringLiteral("GET_UPS_CONNECTED_COUNT");
const QString UPS_COUNT_ITEM = QStringLiteral("ITEM_GET_UPS_CONNECTED_COUNT");
const QString UPS_LIST_ENTRY = QStringLiteral("DATA_ID_UPS_LIST");
const QString AGENT_LIST_SCREEN = QStringLiteral("SCREEN_ID_AGENT_LIST");

} // namespace

AbstractActionObject::AbstractActionObject(QObject *parent)
    : QObject(parent), m_clock(monotonicMs), m_lastUpsCheckMs(m_clock())
{
}

AbstractActionObject::AbstractActionObject(QLatin1String name, InterfaceAppController *controller,
                                           QObject *parent)
    : QObject(parent), m_name(name.data(), name.size()), m_controller(controller),
      m_clock(monotonicMs), m_lastUpsCheckMs(m_clock())
{
}

void AbstractActionObject::initParam(QLatin1String name, InterfaceAppController *controller,
                                     DataClassController *dataClasses,
                                     ExternalCommClientAdpter *agentAdapter,
                                     ExternalCommClientAdpter *searchAdapter)
{
    m_name = QByteArray(name.data(), name.size());
    m_controller = controller;
    m_dataClasses = dataClasses;
    m_agentAdapter = agentAdapter;
    m_searchAdapter = searchAdapter;
}

void AbstractActionObject::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // Two clocks may count from different starts, so the old check time means nothing to the new
    // clock.
    m_lastUpsCheckMs = m_clock();
}

bool AbstractActionObject::event(QEvent *event)
{
    if (!event || event->type() != AbstractAppEvent::custom_type())
        return false;
    // The type test above is what makes this cast valid.
    auto *appEvent = static_cast<AbstractAppEvent *>(event);
    const bool result = execActionEvent(appEvent);
    // A posted event's payload is released by its receiver, once.
    if (appEvent->mode() == AbstractAppEvent::POST && appEvent->appData())
        appEvent->deleteAppData();
    return result;
}

int AbstractActionObject::dataToUIServerWithUPSCheck(int commandId, QList<QVariant> request,
                                                     QList<QVariant> &response)
{
    m_upsCheckReported = false;
    const qint64 now = m_clock();
    // With the last check at 10000, a request at 15000 goes straight out, while one at 15001
    // checks first.
    if (now - m_lastUpsCheckMs > kUpsCountPeriodMs) {
        const qint64 lastCheck = m_lastUpsCheckMs;
        // Set before the check runs, so a failed check also restarts the period. Only a busy
        // adapter puts the old time back, which lets the next request try again.
        m_lastUpsCheckMs = now;
        int count = 0;
        // A check that failed has already told the user; sending on would
        // report a broken connection a second time over a disconnected
        // adapter. The caller sees a request that got no answer, or one
        // that was not sent when the adapter was busy.
        if (!getUPSCount(&count)) {
            if (m_commonProcBusy) {
                m_lastUpsCheckMs = lastCheck;
                return RETURN_ERR_COMMU_BUSY;
            }
            m_upsCheckReported = m_commonProcReported;
            return 0;
        }
        // The stored count starts at -1, so even a first count of 0 updates the view.
        if (count != m_lastUpsCount) {
            sendToMainView(AppEventNames::CMD_ID_UPS_UPDATE, QVariant());
            m_lastUpsCount = count;
        }
    }
    return dataToUIServer(commandId, request, response);
}

int AbstractActionObject::dataToUIServer(int commandId, QList<QVariant> request,
                                         QList<QVariant> &response)
{
    if (!m_agentAdapter)
        return RETURN_ERR_COMMU_SEND_FAILED;
    return m_agentAdapter->dataToUIServer(commandId, request, response);
}

// Returns true only when the reply has been written into `record`; on every false return `record`
// is left as it was.
bool AbstractActionObject::ExternalCommuCommonProc(DataClass *record)
{
    m_commonProcReported = false;
    m_commonProcBusy = false;
    if (!record)
        return false;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass outgoing(*record);
    QList<QVariant> response;
    const int result = dataToUIServer(0, {QVariant::fromValue(outgoing)}, response);
    // Busy is no broken link: it must not reach the error branch below, which would disconnect the
    // adapter.
    if (result == RETURN_ERR_COMMU_BUSY) {
        m_commonProcBusy = true;
        return false;
    }
    if (result != 0) {
        ExternalCommuErrorProc();
        m_commonProcReported = true;
        return false;
    }
    // An empty answer fails without a message, and m_commonProcReported stays false.
    if (response.isEmpty())
        return false;

    AbstractAppData payload(response.first());
    // The payload lives on this stack frame, so the check has to finish within the call. A false
    // answer counts as already shown to the user.
    if (!AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                 AppEventNames::EVT_ID_RUN, &payload, name(),
                                                 m_controller)) {
        m_commonProcReported = true;
        return false;
    }
    const auto reply = response.first().value<ExternalCommunicationDataClass>();
    reply.convertToDataClass(record);
    return true;
}

// Shows the popup, drops the connection and returns the view to the agent list, in that order.
void AbstractActionObject::ExternalCommuErrorProc()
{
    showErrDialog(QStringLiteral("22"));
    if (m_agentAdapter)
        m_agentAdapter->disconnectFromServer();
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, AGENT_LIST_SCREEN);
}

bool AbstractActionObject::getUPSCount(int *count)
{
    DataClass *entry = m_dataClasses ? m_dataClasses->dataClassMap.value(UPS_COUNT_ENTRY) : nullptr;
    if (!entry)
        return false;
    // This goes through the plain dataToUIServer(), not the variant with the UPS check, which
    // would call back into this method.
    const bool ok = ExternalCommuCommonProc(entry);
    const CommandClass *command = entry->commandMap.value(UPS_COUNT_COMMAND);
    // Filled in even when the exchange failed, then from the record's older content, so the return
    // value has to be tested first.
    if (count)
        *count = command ? command->itemMap.value(UPS_COUNT_ITEM).toInt() : 0;
    return ok;
}

bool AbstractActionObject::updateUPSList()
{
    DataClass *entry = m_dataClasses ? m_dataClasses->dataClassMap.value(UPS_LIST_ENTRY) : nullptr;
    return entry && ExternalCommuCommonProc(entry);
}

bool AbstractActionObject::showErrDialog(QString popupId)
{
    return showErrDialog(std::move(popupId), {});
}

bool AbstractActionObject::showErrDialog(QString popupId, const QStringList &arguments)
{
    EventData data;
    data.value = popupId;
    // The arguments "3" and "5" travel as one string with U+001F between them; an empty list gives
    // an empty target.
    data.target = arguments.join(kArgumentSeparator);
    return sendToMainView(AppEventNames::CMD_ID_ERRORPOPUP, ConvertUtils().convToVariant(data));
}

void AbstractActionObject::displayToast(QString toastId)
{
    EventData data;
    data.value = toastId;
    sendToMainView(AppEventNames::CMD_ID_TOAST, ConvertUtils().convToVariant(data));
}

DataClass *AbstractActionObject::entry(const QString &entryId) const
{
    return m_dataClasses ? m_dataClasses->dataClassMap.value(entryId) : nullptr;
}

bool AbstractActionObject::sendEntryToMainView(QLatin1String command, const QString &entryId)
{
    const DataClass *found = entry(entryId);
    return sendToMainView(command,
                          found ? ConvertUtils().convToVariant(DataClass(*found)) : QVariant());
}

bool AbstractActionObject::sendToMainView(QLatin1String command, const QVariant &data)
{
    AbstractAppData payload(data);
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN, command, &payload,
                                                   name(), m_controller);
}
