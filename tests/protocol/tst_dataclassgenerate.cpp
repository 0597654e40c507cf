/*
 * Checks how a generator turns a filled description record into an entry with its commands and
 * stores that entry in a caller-supplied map keyed by id. The tests follow the data's path: item
 * names are registered under a command in the record, the record is built into an entry, the
 * record is reset for reuse, and finally the whole table is generated. Each test creates its own
 * generator and records, so no state passes between them. Tests that build entries must set the
 * target map first and free its contents at the end.
 */
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassGenerate.h"
#include "DataClassInfo.h"

#include <QtTest>

namespace {

// The type check matters because toInt() also gives 0 for an invalid variant or unconvertible
// text, so comparing the number alone would accept an unset value.
bool isIntZero(const QVariant &v)
{
    return v.isValid() && v.userType() == QMetaType::Int && v.toInt() == 0;
}

// Deletes each entry's commands before the entry, since commandMap can only be reached through it.
// Clearing the map afterwards leaves no dangling pointers behind.
void freeTable(QMap<QString, DataClass *> &table)
{
    for (DataClass *dataClass : qAsConst(table)) {
        qDeleteAll(dataClass->commandMap);
        delete dataClass;
    }
    table.clear();
}

} // namespace

class TestDataClassGenerate : public QObject
{
    Q_OBJECT

private slots:
    void addCommandItem_data();
    void addCommandItem();
    void addCommandItemKeepsLastRegistration();
    void initDataBuildsEntry();
    void initDataReplacesEntryOfSameId();
    void initDataClassInfoEmptiesRecord();
    void generateWithoutTargetBuildsNothing();
};

void TestDataClassGenerate::addCommandItem_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("asItems");
    QTest::addColumn<bool>("asLists");

    QTest::newRow("ITEM") << "ITEM" << true << false;
    QTest::newRow("LIST") << "LIST" << false << true;
    // Group words match exactly: neither a different case nor a longer word such as ITEMS
    // registers anything.
    QTest::newRow("lower-case item") << "item" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("other word") << "ITEMS" << false << false;
}

void TestDataClassGenerate::addCommandItem()
{
    QFETCH(QString, group);
    QFETCH(bool, asItems);
    QFETCH(bool, asLists);

    DataClassGenerate generate;
    DataClassInfo info;
    const QList<QString> names{"ITEM_B", "ITEM_A"};
    // Works on a copy because a successful registration empties the list passed in, and names is
    // still needed for the comparisons.
    QList<QString> scratch = names;
    generate.addCommandItem(&info, "CMD", &scratch, group);

    QCOMPARE(info.itemLists.contains("CMD"), asItems);
    QCOMPARE(info.listLists.contains("CMD"), asLists);
    if (asItems)
        QCOMPARE(info.itemLists.value("CMD"), names);
    if (asLists)
        QCOMPARE(info.listLists.value("CMD"), names);
    // The names move into the record; nothing registered leaves the caller's list alone.
    QCOMPARE(scratch, (asItems || asLists) ? QList<QString>() : names);
}

void TestDataClassGenerate::addCommandItemKeepsLastRegistration()
{
    DataClassGenerate generate;
    DataClassInfo info;
    QList<QString> first{"ITEM_OLD_1", "ITEM_OLD_2"};
    QList<QString> second{"ITEM_NEW"};
    generate.addCommandItem(&info, "CMD", &first, "ITEM");
    generate.addCommandItem(&info, "CMD", &second, "ITEM");
    // A second registration under the same command replaces the first instead of appending, so the
    // two old names are gone and only ITEM_NEW remains.
    QCOMPARE(info.itemLists.size(), 1);
    QCOMPARE(info.itemLists.value("CMD"), QList<QString>{"ITEM_NEW"});
}

void TestDataClassGenerate::initDataBuildsEntry()
{
    QMap<QString, DataClass *> table;
    DataClassGenerate generate;
    generate.setTargetMap(&table);

    DataClassInfo info;
    info.id = "DATA_ID_SAMPLE";
    info.url = "NOT_DATA";
    info.destination = "UPSController";
    info.itemName = "ITEM_LAST";
    info.sendFlags = 3;
    info.periodicUpdate = true;
    info.commandList = {"GET_ITEMS", "GET_LISTS", "GET_EMPTY_LIST"};
    info.itemLists.insert("GET_ITEMS", {"ITEM_Z", "ITEM_A", "ITEM_M"});
    info.listLists.insert("GET_LISTS", {"ITEM_LIST_A", "ITEM_LAST"});
    info.listLists.insert("GET_EMPTY_LIST", {});
    // This key is absent from commandList, so it must not create a command; the check on the
    // commandMap keys below would show a fourth one.
    info.itemLists.insert("NOT_A_COMMAND_OF_THE_ENTRY", {"ITEM_STRAY"});
    generate.initData(info);

    QCOMPARE(table.size(), 1);
    DataClass *entry = table.value("DATA_ID_SAMPLE");
    QVERIFY(entry);
    QCOMPARE(entry->id, QString("DATA_ID_SAMPLE"));
    QCOMPARE(entry->url, QString("NOT_DATA"));
    QCOMPARE(entry->periodicUpdate, true);
    QCOMPARE(entry->displayed, false);
    QVERIFY(entry->itemMap.isEmpty());
    QVERIFY(entry->listMap.isEmpty());
    // QMap returns keys sorted, so GET_EMPTY_LIST comes first here although it was last in
    // commandList.
    QCOMPARE(entry->commandMap.keys(),
             (QList<QString>{"GET_EMPTY_LIST", "GET_ITEMS", "GET_LISTS"}));

    CommandClass *items = entry->commandMap.value("GET_ITEMS");
    QCOMPARE(items->commandName, QString("GET_ITEMS"));
    QCOMPARE(items->itemName, QString("ITEM_LAST"));
    QCOMPARE(items->destination, QString("UPSController"));
    QCOMPARE(items->sendFlags, 3);
    // Item order is the registration order, not the map's key order.
    QCOMPARE(items->itemOrder, (QList<QString>{"ITEM_Z", "ITEM_A", "ITEM_M"}));
    QCOMPARE(items->itemMap.size(), 3);
    for (const QVariant &v : qAsConst(items->itemMap))
        QVERIFY(isIntZero(v));
    QVERIFY(items->listMap.isEmpty());
    // An unset variant would convert to 0, so -1 shows that the command starts with an explicit
    // result.
    QCOMPARE(items->result.toInt(), -1);

    CommandClass *lists = entry->commandMap.value("GET_LISTS");
    QCOMPARE(lists->sendFlags, 3);
    QVERIFY(lists->itemOrder.isEmpty());
    QVERIFY(lists->itemMap.isEmpty());
    // Lists come back in key order, not registration order: ITEM_LAST sorts before ITEM_LIST_A
    // because A precedes I.
    QCOMPARE(lists->listMap.keys(), (QList<QString>{"ITEM_LAST", "ITEM_LIST_A"}));
    for (const QList<QVariant> &l : qAsConst(lists->listMap))
        QVERIFY(l.isEmpty());

    // An empty list registration gives the command neither lists nor the entry's flags.
    CommandClass *empty = entry->commandMap.value("GET_EMPTY_LIST");
    QCOMPARE(empty->sendFlags, 0);
    QVERIFY(empty->listMap.isEmpty());
    QCOMPARE(empty->itemName, QString("ITEM_LAST"));

    freeTable(table);
}

void TestDataClassGenerate::initDataReplacesEntryOfSameId()
{
    QMap<QString, DataClass *> table;
    DataClassGenerate generate;
    generate.setTargetMap(&table);

    DataClassInfo info;
    info.id = "DATA_ID_SAME";
    info.url = "NOT_DATA";
    info.commandList = {"FIRST"};
    info.itemLists.insert("FIRST", {"ITEM_FIRST"});
    generate.initData(info);

    // Resetting between builds drops the FIRST key from itemLists, which the later insert would
    // otherwise leave in place.
    generate.initDataClassInfo(&info);
    info.id = "DATA_ID_SAME";
    info.url = "qrc:/qml/Second.qml";
    info.commandList = {"SECOND"};
    info.itemLists.insert("SECOND", {"ITEM_SECOND"});
    generate.initData(info);

    QCOMPARE(table.size(), 1);
    QCOMPARE(table.value("DATA_ID_SAME")->url, QString("qrc:/qml/Second.qml"));
    QCOMPARE(table.value("DATA_ID_SAME")->commandMap.keys(), QList<QString>{"SECOND"});
    freeTable(table);
}

void TestDataClassGenerate::initDataClassInfoEmptiesRecord()
{
    DataClassGenerate generate;
    DataClassInfo info;
    info.id = "X";
    info.url = "Y";
    info.itemName = "Z";
    info.destination = "D";
    info.commandList = {"C"};
    info.itemLists.insert("C", {"I"});
    info.listLists.insert("C", {"L"});
    // Flags start at non-default values so that the reset is visible in the checks below.
    info.periodicUpdate = true;
    info.sendFlags = 2;
    generate.initDataClassInfo(&info);

    QVERIFY(info.id.isEmpty());
    QVERIFY(info.url.isEmpty());
    QVERIFY(info.itemName.isEmpty());
    QVERIFY(info.destination.isEmpty());
    QVERIFY(info.commandList.isEmpty());
    QVERIFY(info.itemLists.isEmpty());
    QVERIFY(info.listLists.isEmpty());
    QCOMPARE(info.periodicUpdate, false);
    QCOMPARE(info.sendFlags, 0);
}

void TestDataClassGenerate::generateWithoutTargetBuildsNothing()
{
    DataClassGenerate generate;
    QVERIFY(!generate.targetMap());
    // Must precede the call: QtTest fails the test if the expected warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no target table"));
    generate.generateDataClassMap();

    QMap<QString, DataClass *> table;
    generate.setTargetMap(&table);
    generate.generateDataClassMap();
    // Counts distinct ids, as entries sharing an id collapse into one. Adding or removing a
    // generated id means updating this number.
    QCOMPARE(table.size(), 146);
    freeTable(table);
}

// Runs the tests without a GUI application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDataClassGenerate)
#include "tst_dataclassgenerate.moc"
