/*
 * Makes views by exact name from a static table of maker functions, and answers a view's parent id
 * from a map kept in each factory. A new view needs only a new row in the table.
 */
#include "AppViewFactory.h"

#include "MainView.h"

AppViewFactory::AppViewFactory(QObject *parent) : AbstractViewFactory(parent) {}

AppViewFactory::AppViewFactory(DataClassController *dataClasses, QObject *parent)
    : AbstractViewFactory(parent), m_dataClasses(dataClasses)
{
}

const QMap<QByteArray, AppViewFactory::Maker> &AppViewFactory::viewTable()
{
    static const QMap<QByteArray, Maker> table{
        {QByteArray("VIEW_MAIN"),
         [](AgentQmlApplicationEngine *engine, QLatin1String name,
            InterfaceAppController *controller, DataClassController *dataClasses,
            QObject *parent) -> AbstractViewObject * {
             return new MainView(engine, name, controller, dataClasses, parent);
         }},
    };
    return table;
}

AbstractViewObject *AppViewFactory::createViewObject(QLatin1String name,
                                                     InterfaceAppController *controller,
                                                     QObject *parent)
{
    // The key is built from the pointer and the size, so the name need not end in a zero byte. The
    // match is case-sensitive.
    const auto found = viewTable().find(QByteArray(name.data(), name.size()));
    if (found == viewTable().end())
        return nullptr;
    // The view receives a pointer to this factory's own engine, so it must not use that pointer
    // once the factory is gone.
    return found.value()(&m_engine, name, controller, m_dataClasses, parent);
}

QLatin1String AppViewFactory::getViewParentID(QLatin1String id) const
{
    const auto found = parentIds.find(QByteArray(id.data(), id.size()));
    if (found == parentIds.end())
        return QLatin1String("");
    return QLatin1String(found.value().constData(), found.value().size());
}
