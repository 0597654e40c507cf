#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Takes the calls that a document makes on the console's qmlTranse and
// dataUpdate objects and prints them to standard error instead, so that a
// screen can be rendered without the console behind it. Values of items
// whose names mark them as secret are not printed.
class RecordingBridge : public QObject
{
    Q_OBJECT
public:
    explicit RecordingBridge(QObject *parent);

    Q_INVOKABLE bool sendEvent(const QString &actionID, const QString &screenID,
                               const QString &data);
    Q_INVOKABLE bool transitionScreen(const QString &screenID);
    Q_INVOKABLE bool replaceListEvent(const QString &screenID, const QString &id, int row);
    Q_INVOKABLE void updateData(const QString &item, const QVariant &value);
};
