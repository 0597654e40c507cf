/*
 * Confirms a cancelled account edit with toast "1" and does nothing else; no data entry is read or
 * changed.
 */
#include "useraccess/UserAccessAuthCancel.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthCancel::UserAccessAuthCancel(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthCancel::UserAccessAuthCancel(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    // The base constructor takes no data classes, so initParam passes them on; the two remaining
    // parameters are not used by this action.
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthCancel::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    displayToast(QStringLiteral("1"));
    return true;
}
