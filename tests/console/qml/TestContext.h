#pragma once

#include <QObject>
#include <QVariant>

class QQmlContext;

// Lets a QML test set and clear root context properties.
class TestContext : public QObject
{
    Q_OBJECT
public:
    TestContext(QQmlContext *context, QObject *parent);

    Q_INVOKABLE void setContextProperty(const QString &name, const QVariant &value);

private:
    QQmlContext *context;
};
