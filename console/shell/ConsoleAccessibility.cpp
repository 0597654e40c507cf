#include "ConsoleAccessibility.h"

#include "ConsoleAccessibleItem.h"

#include <QAccessible>
#include <QQuickItem>

#include <memory>

void ConsoleAccessibility::install()
{
    QAccessible::installFactory(&ConsoleAccessibility::create);
}

QAccessibleInterface *ConsoleAccessibility::create(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    // Asked first with the object's most derived class, so this answers
    // before Qt Quick's own factory, which answers only for QQuickItem
    // itself; windows stay Qt Quick's.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return nullptr;
    auto accessible = std::make_unique<ConsoleAccessibleItem>(item);
    // Only items that declare themselves accessible (an Accessible property
    // in QML) are in the tree, as with Qt Quick's own.
    return accessible->isAccessible() ? accessible.release() : nullptr;
}
