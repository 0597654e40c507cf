#pragma once

#include "CommandClass.h"
#include "DataClass.h"
#include "EventData.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

// Makes the console-link records known to Qt's type system (with their stream
// operators, so that variants holding them can travel on a QDataStream) and
// wraps and unwraps them. Holds no state; cheap to create for one conversion.
class ConvertUtils : public QObject
{
    Q_OBJECT
public:
    explicit ConvertUtils(QObject *parent = nullptr);

    QVariant convToVariant(const EventData &data);
    QVariant convToVariant(const DataClass &data);
    QVariant convToVariant(const CommandClass &data);
    QVariant convToVariant(const QList<QVariant> &list);
    QVariant convToVariant(const QStringList &list);

    // The held record, or the empty record of the class when the variant is
    // null or holds something else.
    EventData convToEventData(const QVariant &value);
    DataClass convToDataClass(const QVariant &value);
    CommandClass convToCommandClass(const QVariant &value);

    // Qt's conversion of the variant, or an empty list when it has none.
    QList<QVariant> convToVariantList(const QVariant &value);
    QStringList convToStringList(const QVariant &value);
};
