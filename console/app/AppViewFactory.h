#pragma once

#include "AbstractViewFactory.h"
#include "AgentQmlApplicationEngine.h"

#include <QByteArray>
#include <QLatin1String>
#include <QMap>

#include <functional>

class DataClassController;

// The controller's source of views. Each view the console has is a row: its
// exact name and how to make it; any other name makes nothing.
class AppViewFactory : public AbstractViewFactory
{
    Q_OBJECT
public:
    using Maker = std::function<AbstractViewObject *(
        AgentQmlApplicationEngine *engine, QLatin1String name, InterfaceAppController *controller,
        DataClassController *dataClasses, QObject *parent)>;

    explicit AppViewFactory(QObject *parent = nullptr);
    AppViewFactory(DataClassController *dataClasses, QObject *parent = nullptr);

    AbstractViewObject *createViewObject(QLatin1String name, InterfaceAppController *controller,
                                         QObject *parent) override;
    QLatin1String getViewParentID(QLatin1String id) const;
    // The console's QML engine; it goes with the factory, before the views.
    AgentQmlApplicationEngine *engine() { return &m_engine; }

    // The views that exist, by name.
    static const QMap<QByteArray, Maker> &viewTable();

private:
    AgentQmlApplicationEngine m_engine;
    QMap<QByteArray, QByteArray> parentIds;
    DataClassController *m_dataClasses = nullptr;
};
