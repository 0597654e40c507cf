#include "TestContext.h"

#include <QQmlContext>

TestContext::TestContext(QQmlContext *context, QObject *parent) : QObject(parent), context(context)
{
}

void TestContext::setContextProperty(const QString &name, const QVariant &value)
{
    context->setContextProperty(name, value);
}
