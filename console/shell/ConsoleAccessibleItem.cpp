/*
 * Each override asks Qt Quick's base class first and then corrects the answer. takesInput() is the
 * gate that state(), actionNames() and doAction() share, so an item told as disabled also offers
 * and carries out no action. clippedAway() finds out by region arithmetic whether any of the item
 * is left to see, and characterRect() asks the text item itself where a character lies. Nothing is
 * cached: each call reads the item and its window afresh.
 */
#include "ConsoleAccessibleItem.h"

#include "ExternalCommClientOperation.h"
#include "PressEndsEditing.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegion>
#include <QtGui/private/qguiapplication_p.h>
#include <QtQuick/private/qquicklistview_p.h>

ConsoleAccessibleItem::ConsoleAccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item) {}

QAccessible::State ConsoleAccessibleItem::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    const bool disabled = !takesInput();
    if (disabled) {
        state.disabled = true;
        state.focusable = false;
    }
    // An item already told invisible is not tested for clipping.
    if (!state.invisible && clippedAway())
        state.offscreen = true;
    const QAccessible::Role ownRole = role();
    const bool takesText =
        ownRole == QAccessible::EditableText || ownRole == QAccessible::SpinBox || state.editable;
    // Any one of the three causes makes the field read-only, and the two flags are set as
    // opposites. An item without a readOnly property gives an invalid variant, which counts as
    // false.
    if (takesText) {
        const bool readOnly = disabled || state.readOnly || item()->property("readOnly").toBool();
        state.readOnly = readOnly;
        state.editable = !readOnly;
    }
    return state;
}

QStringList ConsoleAccessibleItem::actionNames() const
{
    return takesInput() ? QAccessibleQuickItem::actionNames() : QStringList();
}

void ConsoleAccessibleItem::doAction(const QString &actionName)
{
    // Like a click, an action asked for while a request is out is dropped,
    // and a press ends the editing of another field first.
    if (!takesInput())
        return;
    // The wait box appears only after the first second of a wait. Until then no box blocks the
    // window, so takesInput() can still let an action through to here.
    if (ExternalCommClientOperation::waiting()) {
        // Told as the dropped clicks are, on the monotonic clock.
        QElapsedTimer now;
        // The timer has no reference time until it is started.
        now.start();
        qWarning().nospace() << "UserInputDropper: dropped AccessibleAction(" << actionName
                             << ") at " << now.msecsSinceReference() << " ms " << item();
        return;
    }
    if (actionName == QAccessibleActionInterface::pressAction())
        PressEndsEditing::endEditingOutside(item());
    QAccessibleQuickItem::doAction(actionName);
}

QString ConsoleAccessibleItem::text(QAccessible::Text textType) const
{
    const QString told = QAccessibleQuickItem::text(textType);
    // Only an empty name is replaced; without the property the result stays empty.
    if (textType == QAccessible::Name && told.isEmpty())
        return item()->property("accessibleLabel").toString();
    return told;
}

QQuickItem *ConsoleAccessibleItem::textLayoutItem() const
{
    if (auto *document = item()->property("textDocument").value<QQuickTextDocument *>()) {
        if (auto *editor = qobject_cast<QQuickItem *>(document->parent()))
            return editor;
    }
    return item();
}

QRect ConsoleAccessibleItem::characterRect(int offset) const
{
    QQuickItem *layout = textLayoutItem();
    QQuickWindow *window = layout->window();
    // The method is looked up first because invokeMethod() prints a warning for one that does not
    // exist.
    if (!window || layout->metaObject()->indexOfMethod("positionToRectangle(int)") < 0)
        return QRect();
    // The cursor's place before the character and before the next one.
    QRectF before;
    QRectF after;
    if (!QMetaObject::invokeMethod(layout, "positionToRectangle", Q_RETURN_ARG(QRectF, before),
                                   Q_ARG(int, offset)) ||
        !QMetaObject::invokeMethod(layout, "positionToRectangle", Q_RETURN_ARG(QRectF, after),
                                   Q_ARG(int, offset + 1)))
        return QRect();
    QRectF character = before;
    // The width reaches to the next cursor place only on the same line: places at x 10 and x 18
    // with equal y give a width of 8. If the next place is at x 0 one line down, the cursor
    // rectangle's own width stays. The 1 is added because qFuzzyCompare() does not work against 0.
    if (qFuzzyCompare(after.y() + 1, before.y() + 1) && after.x() > before.x())
        character.setRight(after.x());
    const QRectF scene = layout->mapRectToScene(character);
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

bool ConsoleAccessibleItem::takesInput() const
{
    // isEnabled() is false as well when an ancestor is disabled.
    if (!item()->isEnabled())
        return false;
    QQuickWindow *window = item()->window();
    // An item in no window cannot be blocked by a modal one, so its enabled state decides alone.
    return !window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window);
}

namespace {
// The parts of a list that it draws over its rows: a header or footer that
// stays in place while the rows scroll under it (a table's column titles).
QList<const QQuickItem *> overlaidOnRows(const QQuickItem *ancestor)
{
    QList<const QQuickItem *> found;
    const auto *list = qobject_cast<const QQuickListView *>(ancestor);
    if (!list)
        return found;
    // An inline header scrolls along with the rows and covers none of them.
    if (list->headerPositioning() != QQuickListView::InlineHeader && list->headerItem())
        found << list->headerItem();
    if (list->footerPositioning() != QQuickListView::InlineFooter && list->footerItem())
        found << list->footerItem();
    return found;
}

QRegion sceneRegion(const QQuickItem *item)
{
    return QRegion(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect());
}
} // namespace

bool ConsoleAccessibleItem::clippedAway() const
{
    const QQuickItem *own = item();
    QRegion drawn = sceneRegion(own);
    // An item without area has nothing to clip, so it is not told off screen.
    if (drawn.isEmpty())
        return false;
    if (const QQuickWindow *window = own->window())
        drawn &= QRegion(0, 0, window->width(), window->height());
    // What is left shrinks at each ancestor. With a clipping list from y 100 to 400 and a fixed
    // header from 100 to 130 of the same width, a row from 95 to 125 is cut to 100 to 125 and then
    // removed by the header, so it is off screen. A row from 110 to 140 keeps 130 to 140 and
    // counts as showing.
    for (const QQuickItem *ancestor = own->parentItem(); ancestor && !drawn.isEmpty();
         ancestor = ancestor->parentItem()) {
        if (ancestor->clip())
            drawn &= sceneRegion(ancestor);
        for (const QQuickItem *over : overlaidOnRows(ancestor)) {
            // The header itself and the items inside it must not be subtracted from their own
            // region.
            if (over->isVisible() && over != own && !over->isAncestorOf(own))
                drawn -= sceneRegion(over);
        }
    }
    return drawn.isEmpty();
}
