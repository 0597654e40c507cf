#pragma once

#include <QObject>

// While it lives, the input a user makes on any window of the console (a
// press of a button or key, the wheel, a touch, a shortcut) is dropped as it
// is delivered, instead of being carried out later; releases go through.
// Everything else (painting, timers, the accessibility service) goes on.
class UserInputDropper : public QObject
{
public:
    UserInputDropper();
    ~UserInputDropper() override;
    UserInputDropper(const UserInputDropper &) = delete;
    UserInputDropper &operator=(const UserInputDropper &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
