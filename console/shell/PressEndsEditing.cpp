#include "PressEndsEditing.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

void PressEndsEditing::install()
{
    auto *filter = new PressEndsEditing;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool PressEndsEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || !focus->inherits("QQuickTextInput"))
        return false;
    // A text field is a focus scope around its input: the field as a whole
    // gives the focus up, so that what watches the field's focus learns it.
    QQuickItem *field = focus;
    if (field->parentItem() && field->parentItem()->isFocusScope())
        field = field->parentItem();
    const QPointF at = field->mapFromScene(static_cast<QMouseEvent *>(event)->windowPos());
    if (!field->contains(at))
        field->setFocus(false);
    return false;
}
