/*
 * Looks up an entry in the action's table, wraps it as event data and sends it to the main view
 * under the action's own name. A missing table and a missing entry both return false.
 */
#include "EntryToView.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

bool sendEntryToView(AbstractActionObject &action, const char *command, const QString &entryId)
{
    DataClass *entry =
        action.dataClasses() ? action.dataClasses()->dataClassMap.value(entryId) : nullptr;
    if (!entry)
        return false;
    // The payload is local to this call, so its address is valid only until the function returns.
    AbstractAppData payload(ConvertUtils().convToVariant(DataClass(*entry)));
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN, QLatin1String(command),
                                                   &payload, action.name(), action.controller());
}
