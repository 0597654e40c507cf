#pragma once

#include <QLatin1String>
#include <QObject>

class AbstractActionObject;
class InterfaceAppController;

// Hands the controller the action of a name; this base knows none.
class AbstractActionFactory : public QObject
{
    Q_OBJECT
public:
    explicit AbstractActionFactory(QObject *parent = nullptr) : QObject(parent) {}

    virtual AbstractActionObject *createAction(QLatin1String name,
                                               InterfaceAppController *controller)
    {
        Q_UNUSED(name)
        Q_UNUSED(controller)
        return nullptr;
    }
};
