#pragma once

#include "AbstractActionFactory.h"

#include <QByteArray>
#include <QMap>
#include <QSet>

class DataClassController;
class ExternalCommClientAdpter;

// The registry of the console's actions: every action the console has is
// made once, when the registry is built, and handed out by its exact name
// with the controller of the lookup and the services every action uses. A
// name without an action yields null.
class AppActionFactory : public AbstractActionFactory
{
    Q_OBJECT
public:
    explicit AppActionFactory(QObject *parent = nullptr);
    AppActionFactory(DataClassController *dataClasses, ExternalCommClientAdpter *agentAdapter,
                     ExternalCommClientAdpter *searchAdapter, QObject *parent = nullptr);
    // Disconnects the agent-search adapter. The controller deletes the
    // actions it received; the registry deletes those it never handed out.
    ~AppActionFactory() override;

    AbstractActionObject *createAction(QLatin1String name,
                                       InterfaceAppController *controller) override;

    int actionCount() const { return actions.size(); }

private:
    ExternalCommClientAdpter *m_agentAdapter = nullptr;
    ExternalCommClientAdpter *m_searchAdapter = nullptr;
    DataClassController *m_dataClasses = nullptr;
    // The key is the registry's own copy of each name, which the actions are
    // handed a view of.
    QMap<QByteArray, AbstractActionObject *> actions;
    QSet<AbstractActionObject *> handedOut;
};
