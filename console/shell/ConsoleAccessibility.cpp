#include "ConsoleAccessibility.h"

#include "ConsoleAccessibleApplication.h"
#include "ConsoleAccessibleItem.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

void ConsoleAccessibility::install()
{
    // Qt Quick installs its factory when QtQuick is first imported, and the
    // factory installed last is asked first: for a plain Item (a password's
    // stand-in, a table's cell) Qt Quick's would answer and read it enabled
    // in a greyed frame. QtQuick is imported here once so that this factory
    // comes after it.
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.0\nQtObject {}", QUrl());
        std::unique_ptr<QObject> loaded(component.create());
    }
    QAccessible::installFactory(&ConsoleAccessibility::create);
}

QAccessibleInterface *ConsoleAccessibility::create(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    if (object && object == QCoreApplication::instance())
        return new ConsoleAccessibleApplication;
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
