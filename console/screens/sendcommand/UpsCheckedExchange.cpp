/*
 * Carries a data-class entry to the agent and back, and passes stored entries on to the main view.
 * The request works on a converted copy of the entry. The reply first goes out as an
 * ACT_SOCKETERROR_CHECK event, and only a true answer lets it overwrite the entry, so after a
 * failure the caller's entry still holds its former values.
 */
#include "UpsCheckedExchange.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

bool exchangeWithUpsCheck(AbstractActionObject &action, DataClass *entry)
{
    if (!entry)
        return false;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass outgoing(*entry);
    QList<QVariant> response;
    if (action.dataToUIServerWithUPSCheck(0, {QVariant::fromValue(outgoing)}, response) != 0) {
        action.ExternalCommuErrorProc();
        return false;
    }
    // A zero return code does not prove there is a reply, and first() below needs at least one
    // element.
    if (response.isEmpty())
        return false;
    AbstractAppData payload(response.first());
    if (!AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                 AppEventNames::EVT_ID_RUN, &payload, action.name(),
                                                 action.controller()))
        return false;
    response.first().value<ExternalCommunicationDataClass>().convertToDataClass(entry);
    return true;
}

bool sendEntryToView(AbstractActionObject &action, const char *command, const QString &entryId)
{
    // value() yields a null pointer for an unknown id, so a missing table and a missing entry end
    // in the same check.
    DataClass *entry =
        action.dataClasses() ? action.dataClasses()->dataClassMap.value(entryId) : nullptr;
    if (!entry)
        return false;
    AbstractAppData payload(ConvertUtils().convToVariant(DataClass(*entry)));
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN, QLatin1String(command),
                                                   &payload, action.name(), action.controller());
}
