#pragma once

#include <QObject>

class QQuickItem;
class QQuickWindow;

// A press of the mouse outside the text field being edited ends its editing,
// as a desktop toolkit's button taking the focus would: the field commits
// what it shows (its editingFinished, its focus lost) before the press
// reaches the button under it. Qt Quick's buttons take no focus, so a value
// typed and followed by a click on Submit was otherwise read as it was
// before the typing. A button pressed through the accessibility service
// ends the editing the same way.
class PressEndsEditing : public QObject
{
public:
    // Once, on the application: watches the presses of every window.
    static void install();
    // Ends the editing of the window's field unless target lies inside it.
    static void endEditingOutside(const QQuickItem *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text field of the window being edited, or null.
    static QQuickItem *editedField(const QQuickWindow *window);
};
