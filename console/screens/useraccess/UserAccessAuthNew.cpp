/*
 * Takes the event and does nothing with it: no command is filled in, no record is sent, and the
 * answer is false for "EVT_ID_RUN" as for any other event.
 */
#include "useraccess/UserAccessAuthNew.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthNew::UserAccessAuthNew(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthNew::UserAccessAuthNew(QLatin1String name, InterfaceAppController *controller,
                                     DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthNew::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    return false;
}
