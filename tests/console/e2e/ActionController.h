#pragma once

#include "InterfaceAppController.h"

#include <QMap>
#include <QString>

class AbstractActionObject;
class AbstractAppEvent;
class AppActionFactory;

// The console's own actions in the test's process, each built by the real
// registry on its first message as the main view's controller builds them.
// A message for no action (the view, a window) goes to toView, whose answer
// is the event's.
class ActionController : public InterfaceAppController
{
public:
    // Takes the factory.
    explicit ActionController(AppActionFactory *factory);
    ~ActionController() override;

    bool event(QEvent *event) override;
    // The action built for the target; null before its first message.
    AbstractActionObject *action(const QString &target) const { return m_actions.value(target); }

protected:
    virtual bool toView(AbstractAppEvent *event) = 0;

private:
    AppActionFactory *m_factory;
    QMap<QString, AbstractActionObject *> m_actions;
};
