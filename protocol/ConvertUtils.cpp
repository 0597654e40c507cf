/*
 * Wraps the console link's records and lists into variants and unwraps them again. Wrapping copies
 * the value; unwrapping first asks whether the variant can deliver the wanted type and otherwise
 * returns an empty value, so a caller that must tell a failure from an empty record has to check
 * the variant itself.
 */
#include "ConvertUtils.h"

#include "RecordMetaTypes.h"

namespace {

template <typename Record> Record unwrap(const QVariant &value)
{
    // Starts as the default record, which is what a null or foreign variant returns.
    Record record;
    if (!value.isNull() && value.canConvert<Record>())
        record = value.value<Record>();
    return record;
}

} // namespace

ConvertUtils::ConvertUtils(QObject *parent) : QObject(parent)
{
    // Registration runs with every construction, so it has to stay repeatable.
    registerRecordMetaTypes();
}

QVariant ConvertUtils::convToVariant(const EventData &data)
{
    return QVariant::fromValue(data);
}

QVariant ConvertUtils::convToVariant(const DataClass &data)
{
    return QVariant::fromValue(data);
}

QVariant ConvertUtils::convToVariant(const CommandClass &data)
{
    return QVariant::fromValue(data);
}

QVariant ConvertUtils::convToVariant(const QList<QVariant> &list)
{
    return QVariant(list);
}

QVariant ConvertUtils::convToVariant(const QStringList &list)
{
    return QVariant(list);
}

EventData ConvertUtils::convToEventData(const QVariant &value)
{
    return unwrap<EventData>(value);
}

DataClass ConvertUtils::convToDataClass(const QVariant &value)
{
    return unwrap<DataClass>(value);
}

CommandClass ConvertUtils::convToCommandClass(const QVariant &value)
{
    return unwrap<CommandClass>(value);
}

QList<QVariant> ConvertUtils::convToVariantList(const QVariant &value)
{
    // The test is for convertibility, not the exact type: a QStringList passes and gives one
    // variant per text.
    if (value.isNull() || !value.canConvert<QVariantList>())
        return QList<QVariant>();
    return value.toList();
}

QStringList ConvertUtils::convToStringList(const QVariant &value)
{
    // A variant holding a single QString passes too and becomes a list of one text.
    if (value.isNull() || !value.canConvert<QStringList>())
        return QStringList();
    return value.toStringList();
}
