#include "common/UPSListGetAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"

UPSListGetAction::UPSListGetAction(QObject *parent) : AbstractActionObject(parent) {}

UPSListGetAction::UPSListGetAction(QLatin1String name, InterfaceAppController *controller,
                                   DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    Q_UNUSED(dataClasses)
}

bool UPSListGetAction::execActionEvent(AbstractAppEvent *event)
{
    int count = 0;
    // A failed count request has already been reported (or met a busy
    // adapter): a list request after it would report a lost connection twice.
    if (!getUPSCount(&count))
        return true;
    if (event->eventId() != AppEventNames::EVT_ID_RUN || count == lastUpsCount())
        return true;
    // The count is kept only with the list it belongs to, so a failed list
    // request is repeated at the next check.
    if (!updateUPSList())
        return true;
    if (event->appData())
        event->appData()->setData(true);
    setLastUpsCount(count);
    return true;
}
