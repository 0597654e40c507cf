/*
 * Puts the two steps of a screen with a UPS selector in order: the change command goes out only
 * after the list request succeeded, so a failure leaves the current screen in place.
 */
#include "UpsListScreen.h"

#include "AbstractActionObject.h"
#include "DataClassController.h"
#include "common/UpsCheckedExchange.h"
#include "sendcommand/EntryToView.h"

bool showWithUpsList(AbstractActionObject &action, const QString &screenId)
{
    DataClass *upsList =
        action.dataClasses()
            ? action.dataClasses()->dataClassMap.value(QStringLiteral("DATA_ID_UPS_LIST"))
            : nullptr;
    if (!upsList || !exchangeWithUpsCheck(&action, upsList))
        return false;
    return sendEntryToView(action, "CMD_ID_CHANGE", screenId);
}
