/*
 * Routes each event of the custom type by its target name: to the action kept in the map, else to
 * one the factory builds, else to toView.
 */
#include "ActionController.h"

#include "AbstractActionObject.h"
#include "AbstractAppEvent.h"
#include "AppActionFactory.h"

#include <QCoreApplication>

ActionController::ActionController(AppActionFactory *factory) : m_factory(factory) {}

ActionController::~ActionController()
{
    qDeleteAll(m_actions);
    delete m_factory;
}

bool ActionController::event(QEvent *event)
{
    // The static_cast below relies on this type check.
    if (event->type() != AbstractAppEvent::custom_type())
        return false;
    auto *app = static_cast<AbstractAppEvent *>(event);
    const QString target = app->targetName();
    AbstractActionObject *action = m_actions.value(target);
    // The socket's messages are the console link's own.
    if (!action && target != QLatin1String("ACT_SOCKET")) {
        action = m_factory->createAction(app->targetName(), this);
        // A null is not stored, so the target's next message asks the factory again.
        if (action)
            m_actions.insert(target, action);
    }
    if (action)
        return QCoreApplication::sendEvent(action, event);
    return toView(app);
}
