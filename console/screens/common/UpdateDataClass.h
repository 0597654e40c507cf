#pragma once

#include "CommandClass.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class DataClassController;

// The views' one way into the data-class table ("dataUpdate" in QML): they
// write what the user entered or chose before they send an action, and use
// the few conversions here for display and input limits.
class UpdateDataClass : public QObject
{
    Q_OBJECT
public:
    UpdateDataClass(DataClassController *dataClasses, QObject *parent = nullptr);

    // Sets every command item named exactly key, in every data class, to
    // value as QML passed it. A name no command has changes nothing.
    Q_INVOKABLE void updateData(QString key, QVariant value);
    Q_INVOKABLE QString castStr(QString str);
    Q_INVOKABLE QString fetchCmdClsToString(CommandClass cmdCls, QString str);
    Q_INVOKABLE QString getItem(CommandClass cmdCls, QString itemName);
    Q_INVOKABLE CommandClass getCommandClass(QVariant data);
    // "date text" + blank + the event's text with its detail filled in.
    Q_INVOKABLE QString fetchCmdClsToDateString(CommandClass cmdCls);
    // The longest beginning of str whose UTF-8 form fits into byte bytes;
    // a character is never cut, also one outside the Basic Multilingual Plane.
    Q_INVOKABLE QString getStringByteCount(QString str, int byte);
    static QString utf8Prefix(const QString &text, int maxBytes);

private:
    DataClassController *m_dataClasses;
    QMutex m_updateLock;
};
