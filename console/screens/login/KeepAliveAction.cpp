/*
 * On a run event, sends the keep-alive entry to the agent and ignores how the exchange ends.
 */
#include "login/KeepAliveAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

KeepAliveAction::KeepAliveAction(QObject *parent) : AbstractActionObject(parent) {}

KeepAliveAction::KeepAliveAction(QLatin1String name, InterfaceAppController *controller,
                                 DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool KeepAliveAction::execActionEvent(AbstractAppEvent *event)
{
    // A missing event or one other than a run counts as handled: true, with nothing sent.
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN)
        return true;
    DataClass *keepAlive = entry(QStringLiteral("DATA_ID_KEEP_ALIVE"));
    if (!keepAlive)
        return false;
    return sendData(keepAlive);
}

bool KeepAliveAction::sendData(DataClass *record)
{
    if (!record)
        return true;
    registerRecordMetaTypes();
    QList<QVariant> reply;
    // Neither the return code nor the reply is looked at, so true does not mean that the agent
    // answered.
    dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(*record))}, reply);
    return true;
}
