#pragma once

// Table-driven checks of reply converters: each row gives a command name,
// the reply text and what the converter registered for that name must leave
// in a request command (read flag, result with its type, items, lists).

#include "AbstractConvertCommand.h"
#include "CommandClass.h"
#include "ConvertUIData.h"
#include "ConvertUtils.h"

#include <QtTest>

#include <initializer_list>
#include <utility>

namespace ConverterTable {

inline QVariant ll(qint64 value)
{
    return QVariant(qlonglong(value));
}

inline QVariant text(const QString &value)
{
    return QVariant(value);
}

// The result the request carries before its reply. Not the -1 a new
// command holds, so that a converter that marks an unreadable reply (the
// 32-bit -1, marked()) is told apart from one that leaves it as it was.
inline QVariant unset()
{
    return QVariant(QString("before the reply"));
}

inline QVariant marked()
{
    return QVariant(int(-1));
}

inline QVariantMap fields(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap map;
    for (const auto &entry : entries)
        map.insert(entry.first, entry.second);
    return map;
}

// An item list as the expected column holds it: its rows' items in order.
inline QVariant rows(std::initializer_list<QVariantMap> entries)
{
    QVariantList list;
    for (const QVariantMap &entry : entries)
        list.append(entry);
    return list;
}

inline void addColumns()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QVariantMap>("items");
    QTest::addColumn<QVariantMap>("lists");
}

inline QString describe(const QVariant &value)
{
    if (!value.isValid())
        return "<invalid>";
    QString shown = value.toString();
    if (value.userType() == QMetaType::QStringList)
        shown = value.toStringList().join("|");
    if (shown.size() > 60)
        shown = shown.left(60) + "...";
    return QString("%1(%2)").arg(value.typeName(), shown);
}

// Same type and same value: a 64-bit number is not a 32-bit one.
inline bool same(const QVariant &actual, const QVariant &expected)
{
    return actual.userType() == expected.userType() && actual == expected;
}

inline bool sameMap(const QVariantMap &actual, const QVariantMap &expected, QString *why)
{
    if (actual.keys() != expected.keys()) {
        *why =
            QString("names %1, expected %2")
                .arg(QStringList(actual.keys()).join(","), QStringList(expected.keys()).join(","));
        return false;
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!same(actual.value(it.key()), it.value())) {
            *why = QString("%1 is %2, expected %3")
                       .arg(it.key(), describe(actual.value(it.key())), describe(it.value()));
            return false;
        }
    }
    return true;
}

// The item an untouched request still carries after any conversion.
inline const char *consoleItem()
{
    return "ITEM_SENT_BY_CONSOLE";
}

inline CommandClass requestCommand(const QString &name)
{
    CommandClass command(name, QString(), QString("Somewhere"));
    command.itemMap.insert(consoleItem(), QVariant(QString("kept")));
    command.result = unset();
    return command;
}

// Runs the current row against the converter `registry` files under its command.
inline void checkRow(const ConvertUIData &registry)
{
    QFETCH(QString, command);
    QFETCH(QByteArray, reply);
    QFETCH(bool, read);
    QFETCH(QVariant, result);
    QFETCH(QVariantMap, items);
    QFETCH(QVariantMap, lists);

    AbstractConvertCommand *converter = registry.converter(command);
    QVERIFY2(converter, qPrintable("no converter for " + command));
    CommandClass target = requestCommand(command);
    QCOMPARE(converter->convert(reply.toStdString(), target), read);
    QVERIFY2(same(target.result, result),
             qPrintable(
                 QString("result %1, expected %2").arg(describe(target.result), describe(result))));

    QVariantMap expectedItems = items;
    if (!expectedItems.contains(consoleItem()))
        expectedItems.insert(consoleItem(), QVariant(QString("kept")));
    QString why;
    QVERIFY2(sameMap(target.itemMap, expectedItems, &why), qPrintable("items: " + why));

    QVERIFY2(QStringList(target.listMap.keys()) == QStringList(lists.keys()),
             qPrintable("lists: " + QStringList(target.listMap.keys()).join(",")));
    ConvertUtils utils;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        const QList<QVariant> actualRows = target.listMap.value(it.key());
        const QVariantList expectedRows = it.value().toList();
        QCOMPARE(actualRows.size(), expectedRows.size());
        for (int i = 0; i < actualRows.size(); ++i) {
            QVERIFY(actualRows[i].userType() == qMetaTypeId<CommandClass>());
            const CommandClass row = utils.convToCommandClass(actualRows[i]);
            QVERIFY2(sameMap(row.itemMap, expectedRows[i].toMap(), &why),
                     qPrintable(QString("%1 row %2: %3").arg(it.key()).arg(i).arg(why)));
        }
    }
}

} // namespace ConverterTable
