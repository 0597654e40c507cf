/*
 * Packs a table entry into a transport record, sends it with the UPS check and writes the first
 * reply record back into the same entry. The write comes last, after ACT_SOCKETERROR_CHECK has
 * judged the raw reply, so a refused reply is not copied into the entry.
 */
#include "common/UpsCheckedExchange.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

bool exchangeWithUpsCheck(AbstractActionObject *action, DataClass *entry)
{
    if (!action || !entry)
        return false;
    registerRecordMetaTypes();
    const ExternalCommunicationDataClass request(*entry);
    QList<QVariant> reply;
    const int sent = action->dataToUIServerWithUPSCheck(0, {QVariant::fromValue(request)}, reply);
    if (sent == RETURN_ERR_COMMU_BUSY)
        return false;
    if (sent != 0) {
        action->ExternalCommuErrorProc();
        return false;
    }
    if (reply.isEmpty())
        return false;
    AbstractAppData checked(reply.first());
    if (!AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                 AppEventNames::EVT_ID_RUN, &checked,
                                                 action->name(), action->controller()))
        return false;
    // A conversion result other than 0 counts as a failed exchange, even though the reply was
    // accepted.
    return reply.first().value<ExternalCommunicationDataClass>().convertToDataClass(entry) == 0;
}
