#pragma once

#include <QLatin1String>
#include <QObject>

class AbstractViewObject;
class InterfaceAppController;

// Makes the view of a name for the controller; this base knows none.
class AbstractViewFactory : public QObject
{
    Q_OBJECT
public:
    explicit AbstractViewFactory(QObject *parent = nullptr) : QObject(parent) {}

    virtual AbstractViewObject *
    createViewObject(QLatin1String name, InterfaceAppController *controller, QObject *parent)
    {
        Q_UNUSED(name)
        Q_UNUSED(controller)
        Q_UNUSED(parent)
        return nullptr;
    }
};
