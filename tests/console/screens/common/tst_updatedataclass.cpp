// The views' item bridge: writes reach every command item of the name and
// nothing else, the byte budget never cuts a character, and the event-log
// line is built from its three items.

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "RecordMetaTypes.h"
#include "common/UpdateDataClass.h"

#include <QTranslator>
#include <QtTest>

namespace {

// Gives the event texts a known English form.
class EventTexts : public QTranslator
{
public:
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        // A null string tells Qt that this translator has no text for the key, so the lookup goes
        // on and ends at the source text.
        return QByteArray(sourceText) == "EVT_MSG_1003" ? QStringLiteral("UPS ") : QString();
    }
    // The base class calls a translator without a loaded file empty; this one makes its text in
    // code and has to say otherwise.
    bool isEmpty() const override { return false; }
};

CommandClass *command(DataClass *entry, const QString &name)
{
    // A missing name gives a null pointer just as a null entry does, so callers can chain both
    // lookups and check once at the end.
    return entry ? entry->commandMap.value(name) : nullptr;
}

} // namespace

// All cases share one table, which is filled once. What a case writes stays there for the next
// one, so cases that depend on a starting value set it themselves.
class tst_UpdateDataClass : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesEveryItemOfTheName_data();
    void writesEveryItemOfTheName();
    void keepsListsAndOtherItems();
    void byteBudget_data();
    void byteBudget();
    void itemTexts();
    void eventLogLine();

private:
    DataClassController table;
};

void tst_UpdateDataClass::initTestCase()
{
    registerRecordMetaTypes();
    table.init();
    // A second command with the login's item name, as the dictionary has
    // for several shared names.
    DataClass *extra = new DataClass(QStringLiteral("DATA_ID_ZZ_TEST"), QString());
    auto *second = new CommandClass(QStringLiteral("SECOND"), QString(), QString());
    // The same name is put into the item map and the list map on purpose: a write to the name has
    // to change the first and leave "kept" in the second.
    second->itemMap.insert(QStringLiteral("ITEM_LOGIN_ID"), QStringLiteral("old"));
    second->itemMap.insert(QStringLiteral("ITEM_OTHER"), 7);
    second->listMap.insert(QStringLiteral("ITEM_LOGIN_ID"), {QStringLiteral("kept")});
    extra->commandMap.insert(second->commandName, second);
    table.dataClassMap.insert(extra->id, extra);
}

void tst_UpdateDataClass::writesEveryItemOfTheName_data()
{
    // The expected column is the value of ITEM_LOGIN_ID after the write, not the value of the
    // row's key. Rows with another key therefore expect the starting text "unchanged" in both
    // commands.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("exact name") << "ITEM_LOGIN_ID" << QVariant("Admin") << QVariant("Admin");
    QTest::newRow("number as passed") << "ITEM_LOGIN_ID" << QVariant(42) << QVariant(42);
    QTest::newRow("boolean as passed") << "ITEM_LOGIN_ID" << QVariant(true) << QVariant(true);
    QTest::newRow("lower case is another name")
        << "item_login_id" << QVariant("x") << QVariant("unchanged");
    QTest::newRow("unknown name") << "ITEM_NO_SUCH_ITEM" << QVariant("x") << QVariant("unchanged");
}

void tst_UpdateDataClass::writesEveryItemOfTheName()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    CommandClass *login = command(table.dataClassMap.value("DATA_ID_LOGIN"), "LOGIN_AGENT");
    CommandClass *second = command(table.dataClassMap.value("DATA_ID_ZZ_TEST"), "SECOND");
    QVERIFY(login && second);
    // Set anew for each row, since an earlier row may have left "Admin" or 42 in the shared table.
    login->itemMap["ITEM_LOGIN_ID"] = QStringLiteral("unchanged");
    second->itemMap["ITEM_LOGIN_ID"] = QStringLiteral("unchanged");

    UpdateDataClass bridge(&table);
    bridge.updateData(key, value);
    QCOMPARE(login->itemMap.value("ITEM_LOGIN_ID"), expected);
    QCOMPARE(second->itemMap.value("ITEM_LOGIN_ID"), expected);
    // A write to an unknown name must not create it. For "item_login_id" the map must lack the
    // key; for the exact name the second half holds.
    QVERIFY(!login->itemMap.contains(key) || key == "ITEM_LOGIN_ID");
}

void tst_UpdateDataClass::keepsListsAndOtherItems()
{
    CommandClass *second = command(table.dataClassMap.value("DATA_ID_ZZ_TEST"), "SECOND");
    QVERIFY(second);
    UpdateDataClass bridge(&table);
    bridge.updateData("ITEM_LOGIN_ID", "new");
    QCOMPARE(second->listMap.value("ITEM_LOGIN_ID"), QVariantList{"kept"});
    QCOMPARE(second->itemMap.value("ITEM_OTHER"), QVariant(7));
    // The two items are the ones inserted in initTestCase(), so a third would mean that the write
    // added a key.
    QCOMPARE(second->itemMap.size(), 2);

    // With no table there is nothing to compare; the case passes when the call returns.
    UpdateDataClass noTable(nullptr);
    noTable.updateData("ITEM_LOGIN_ID", "ignored");
}

void tst_UpdateDataClass::byteBudget_data()
{
    // Budgets count UTF-8 bytes, not characters. Three Japanese letters take 9 bytes, so a budget
    // of 8 keeps two of them, 6 bytes, and leaves 2 unused. "a" with the four-byte character takes
    // 5, so a budget of 4 keeps just "a".
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("budget");
    QTest::addColumn<QString>("expected");
    const QString e = QString::fromUtf8("\xc3\xa9");            // 2 bytes
    const QString ja = QString::fromUtf8("\xe6\x97\xa5");       // 3 bytes
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // 4 bytes, two UTF-16 units
    QTest::newRow("ascii cut") << "abc" << 2 << "ab";
    QTest::newRow("ascii fits") << "abc" << 3 << "abc";
    QTest::newRow("two-byte letter does not fit") << "a" + e << 2 << "a";
    QTest::newRow("three Japanese in 8 bytes") << ja + ja + ja << 8 << ja + ja;
    QTest::newRow("three Japanese in 9 bytes") << ja + ja + ja << 9 << ja + ja + ja;
    QTest::newRow("pair never split") << "a" + face << 4 << "a";
    QTest::newRow("pair counts four bytes") << "a" + face << 5 << "a" + face;
    QTest::newRow("pair then letter") << face + "b" << 4 << face;
    QTest::newRow("empty text") << "" << 5 << "";
    QTest::newRow("no budget") << "abc" << 0 << "";
    QTest::newRow("negative budget") << "abc" << -3 << "";
}

void tst_UpdateDataClass::byteBudget()
{
    QFETCH(QString, text);
    QFETCH(int, budget);
    QFETCH(QString, expected);
    UpdateDataClass bridge(&table);
    const QString result = bridge.getStringByteCount(text, budget);
    QCOMPARE(result, expected);
    // A negative budget counts as zero here: for -3 the result may hold no bytes.
    QVERIFY(result.toUtf8().size() <= qMax(budget, 0));
    // Half of a surrogate pair does not survive encoding to UTF-8 and back, so this comparison
    // fails if a cut falls between the two UTF-16 units.
    QCOMPARE(QString::fromUtf8(result.toUtf8()), result);
}

void tst_UpdateDataClass::itemTexts()
{
    UpdateDataClass bridge(&table);
    CommandClass record;
    record.itemMap.insert("ITEM_PORT", 5001);
    QCOMPARE(bridge.fetchCmdClsToString(record, "ITEM_PORT"), QString("5001"));
    QCOMPARE(bridge.getItem(record, "ITEM_PORT"), QString("5001"));
    // An absent item reads as empty text and not as an error.
    QCOMPARE(bridge.fetchCmdClsToString(record, "ITEM_MISSING"), QString());
    QCOMPARE(bridge.castStr("as is "), QString("as is "));
    // The record goes through a QVariant and back, and its port must still be the number 5001, not
    // the text.
    const CommandClass back = bridge.getCommandClass(QVariant::fromValue(record));
    QCOMPARE(back.itemMap.value("ITEM_PORT"), QVariant(5001));
}

void tst_UpdateDataClass::eventLogLine()
{
    EventTexts texts;
    // The record's id 1003 has to turn into the key EVT_MSG_1003, the one key for which this
    // translator has a text.
    QCoreApplication::installTranslator(&texts);
    UpdateDataClass bridge(&table);
    CommandClass record;
    record.itemMap.insert("STRUCT_EVENTLOG_DATE_TOP", "2016-01-01 12:00:00");
    record.itemMap.insert("STRUCT_EVENTLOG_ID_TOP", "1003");
    record.itemMap.insert("STRUCT_EVENTLOG_CONTENT_TOP", "A");
    QCOMPARE(bridge.fetchCmdClsToDateString(record), QString("2016-01-01 12:00:00 UPS A"));
    // A detail that looks like a placeholder is text, not a pattern.
    record.itemMap.insert("STRUCT_EVENTLOG_CONTENT_TOP", "%2 100%");
    // Chained arg() calls would replace a "%2" that an earlier call had put in; here it has to
    // come out as written.
    QCOMPARE(bridge.fetchCmdClsToDateString(record), QString("2016-01-01 12:00:00 UPS %2 100%"));
    QCoreApplication::removeTranslator(&texts);
}

QTEST_GUILESS_MAIN(tst_UpdateDataClass)
#include "tst_updatedataclass.moc"
