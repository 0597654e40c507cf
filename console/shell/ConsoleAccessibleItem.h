#pragma once

#include <QAccessible>
#include <QtQuick/private/qaccessiblequickitem_p.h>

// What a screen reader learns of a Qt Quick item, as Qt Quick tells it, plus
// the two states it leaves out: Qt Quick 5.15 reports every item enabled and
// every text field editable, so a greyed-out control (a read-only account's
// settings, a page while it waits on the agent) would read as usable. Here an
// item that takes no input is disabled, and a field that cannot be typed in
// is read-only. An item of a window that a modal box blocks (the console
// waiting on the agent, a question asked) takes no input either: it is
// disabled and offers no action. An item is told showing only where some
// of it is drawn: inside the window and every clipping ancestor (a scrolled
// list, a scroll area), and not under a list's header or footer that stays
// over the rows, so a row scrolled away is off screen. An item Qt Quick
// names nothing (a password field: Qt drops the name of every item marked
// as one) is named by its "accessibleLabel" property. A text tells where
// each of its characters is drawn (Qt Quick tells nothing), so that a screen
// reader can find the part of a long text that is scrolled into view.
class ConsoleAccessibleItem : public QAccessibleQuickItem
{
public:
    explicit ConsoleAccessibleItem(QQuickItem *item);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QRect characterRect(int offset) const override;
    QString text(QAccessible::Text textType) const override;

private:
    // The item that lays the text out: a multi-line field's editor (the
    // owner of its text document), else the item itself.
    QQuickItem *textLayoutItem() const;
    bool takesInput() const;
    bool clippedAway() const;
};
