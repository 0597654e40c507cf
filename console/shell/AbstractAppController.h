#pragma once

#include "InterfaceAppController.h"

#include <QMap>
#include <QString>

class AbstractActionFactory;
class AbstractActionObject;
class AbstractAppEvent;
class AbstractViewFactory;
class AbstractViewObject;

// Routes every application event to the view or action of its target name,
// creating that object through the factories at its first event and keeping
// it until finalization.
class AbstractAppController : public InterfaceAppController
{
    Q_OBJECT
public:
    explicit AbstractAppController(QObject *parent = nullptr);
    AbstractAppController(AbstractViewFactory *viewFactory, AbstractActionFactory *actionFactory,
                          QObject *parent = nullptr);
    ~AbstractAppController() override;

    bool event(QEvent *event) override;

    // Deletes the view factory, the action factory, the views and the
    // actions, in that order.
    void finalization();

    const QMap<QString, AbstractViewObject *> &views() const { return m_views; }
    const QMap<QString, AbstractActionObject *> &actions() const { return m_actions; }

public slots:
    virtual bool createViewObject(AbstractAppEvent *event);
    virtual bool createView(AbstractAppEvent *event);
    virtual bool createAction(AbstractAppEvent *event);
    virtual bool dispatcher(AbstractAppEvent *event);

private:
    AbstractViewFactory *m_viewFactory = nullptr;
    AbstractActionFactory *m_actionFactory = nullptr;
    QMap<QString, AbstractViewObject *> m_views;
    QMap<QString, AbstractActionObject *> m_actions;
};
