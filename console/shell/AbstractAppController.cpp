/*
 * Delivers application events to the view and the action registered under the event's target name.
 * An event enters through event(), which runs both factories when neither map knows the name and
 * then calls dispatcher(); that sends the event at once or queues a copy, according to its mode.
 * Both maps use the target name as key, so one name may have a view and an action, and the view is
 * then served first.
 */
#include "AbstractAppController.h"

#include "AbstractActionFactory.h"
#include "AbstractActionObject.h"
#include "AbstractAppEvent.h"
#include "AbstractViewFactory.h"
#include "AbstractViewObject.h"

#include <QCoreApplication>

AbstractAppController::AbstractAppController(QObject *parent) : InterfaceAppController(parent) {}

AbstractAppController::AbstractAppController(AbstractViewFactory *viewFactory,
                                             AbstractActionFactory *actionFactory, QObject *parent)
    : InterfaceAppController(parent), m_viewFactory(viewFactory), m_actionFactory(actionFactory)
{
}

AbstractAppController::~AbstractAppController()
{
    finalization();
}

bool AbstractAppController::event(QEvent *event)
{
    if (!event || event->type() != AbstractAppEvent::custom_type())
        return true;
    auto *appEvent = static_cast<AbstractAppEvent *>(event);
    const QString name = appEvent->targetName();
    // A name that either map holds is not offered to the factories again, while a name that
    // neither factory knows is tried anew at its next event.
    if (!m_actions.contains(name) && !m_views.contains(name)) {
        createView(appEvent);
        createAction(appEvent);
    }
    const bool result = dispatcher(appEvent);
    // A posted event handed on as a copy leaves its payload to the copy's
    // receiver; one that reached nobody releases it here.
    if (appEvent->mode() == AbstractAppEvent::POST && appEvent->appData() && !result)
        appEvent->deleteAppData();
    return result;
}

bool AbstractAppController::createViewObject(AbstractAppEvent *event)
{
    if (!m_viewFactory)
        return false;
    AbstractViewObject *view = m_viewFactory->createViewObject(event->targetName(), this, nullptr);
    if (!view)
        return false;
    const QString name = event->targetName();
    // This slot can also be called for a name that already has a view. The old view is then
    // deleted before its entry is overwritten, and the comparison protects a view that the factory
    // returned a second time.
    if (AbstractViewObject *previous = m_views.value(name); previous && previous != view)
        delete previous;
    m_views.insert(name, view);
    return true;
}

bool AbstractAppController::createView(AbstractAppEvent *event)
{
    return createViewObject(event);
}

bool AbstractAppController::createAction(AbstractAppEvent *event)
{
    if (!m_actionFactory)
        return false;
    AbstractActionObject *action = m_actionFactory->createAction(event->targetName(), this);
    if (!action)
        return false;
    m_actions.insert(event->targetName(), action);
    return true;
}

// When both receivers exist the action's result wins: a view answering true and an action
// answering false give false. Without a receiver the result is false. A posted event counts as
// true, since its handler has not run yet.
bool AbstractAppController::dispatcher(AbstractAppEvent *event)
{
    const QString name = event->targetName();
    bool result = false;
    if (AbstractViewObject *view = m_views.value(name)) {
        if (event->mode() == AbstractAppEvent::POST) {
            // The queue takes ownership of a posted event and deletes it after delivery, but this
            // event belongs to whoever delivered it here, so a heap copy is queued instead.
            QCoreApplication::postEvent(view, new AbstractAppEvent(event));
            result = true;
        } else {
            result = QCoreApplication::sendEvent(view, event);
        }
    }
    // Looked up after the view's delivery, which may have registered it.
    if (AbstractActionObject *action = m_actions.value(name)) {
        if (event->mode() == AbstractAppEvent::POST) {
            QCoreApplication::postEvent(action, new AbstractAppEvent(event));
            return true;
        }
        return QCoreApplication::sendEvent(action, event);
    }
    return result;
}

void AbstractAppController::finalization()
{
    // The pointers are reset so that the destructor's call, coming after an explicit one, finds
    // nothing left to delete.
    delete m_viewFactory;
    m_viewFactory = nullptr;
    delete m_actionFactory;
    m_actionFactory = nullptr;
    // The member map is emptied before the first deletion, so a destructor that looks into views()
    // meets no dangling pointer.
    const QMap<QString, AbstractViewObject *> views = m_views;
    m_views.clear();
    for (AbstractViewObject *view : views)
        delete view;
    const QMap<QString, AbstractActionObject *> actions = m_actions;
    m_actions.clear();
    for (AbstractActionObject *action : actions)
        delete action;
}
