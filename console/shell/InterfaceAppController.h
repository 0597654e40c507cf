#pragma once

#include <QObject>

// What views and actions know of the controller: the target of their events.
class InterfaceAppController : public QObject
{
    Q_OBJECT
public:
    explicit InterfaceAppController(QObject *parent = nullptr) : QObject(parent) {}

    bool event(QEvent *event) override = 0;
};
