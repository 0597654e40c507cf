/*
 * Passes a run event on to requestScreenChange() and returns its result; any other event is
 * answered with false and left alone.
 */
#include "GetDataAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "ScreenChangeRequest.h"

GetDataAction::GetDataAction(QObject *parent) : AbstractActionObject(parent) {}

GetDataAction::GetDataAction(QLatin1String name, InterfaceAppController *controller,
                             DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    Q_UNUSED(dataClasses)
}

bool GetDataAction::execActionEvent(AbstractAppEvent *event)
{
    // The event must not be null, since its id is read without a check.
    if (event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    return requestScreenChange(this, event);
}
