#pragma once

#include <QAccessibleApplication>
#include <QObjectList>

// The console as a screen reader finds it at the top: its windows, and also
// its pop-up windows while they are open. Qt leaves pop-ups out, and a
// combo box's list opens in one, so its entries could not be read or picked.
class ConsoleAccessibleApplication : public QAccessibleApplication
{
public:
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;

private:
    static QObjectList windows();
};
