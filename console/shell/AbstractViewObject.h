#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QObject>

class AbstractAppEvent;
class InterfaceAppController;

// Base of the console's views: takes the commands that actions send to its
// name.
class AbstractViewObject : public QObject
{
    Q_OBJECT
public:
    AbstractViewObject(QLatin1String name, InterfaceAppController *controller,
                       QObject *parent = nullptr);

    virtual bool execCommandEvent(AbstractAppEvent *event) = 0;
    bool event(QEvent *event) override;

    QLatin1String name() const { return QLatin1String(m_name.constData(), m_name.size()); }
    InterfaceAppController *controller() const { return m_controller; }

private:
    // A copy: the name the view was made with may be a caller's temporary.
    QByteArray m_name;
    InterfaceAppController *m_controller;
};
