/*
 * Checks the key definition table and the lookups built on it: the shape of the read and write
 * texts, the sorted enumeration, the keyword numbers and the value patterns. The suite first
 * constructs a CFSDefine, and the test functions then work through its static members and the raw
 * FSDefTable. Row texts nest three separators, TAB between entries, '|' between condition and
 * operation, ';' between the pieces of either, and entryProblem() takes them apart in that order.
 * Many expectations are exact counts and literal texts, so a change to the table usually means a
 * change here.
 */
#include "CFSDefine.h"
#include "CLibUtils.h"
#include "CTokens.h"
#include "FSDefTable.h"
#include "ICallbackFSDEF.h"

#include <QtTest>

#include <set>
#include <string>
#include <vector>

using namespace kups;

namespace {
// Keeps the keys in the order in which enumFSDEF() delivers them, which is what
// enumerationInKeyOrder() examines. Each key is copied into a std::string, so the row pointer is
// not needed after the callback.
class KeyCollector : public ICallbackFSDEF
{
public:
    void callbackFSDEF(_FS_DEF *row) override { keys.push_back(row->key); }
    std::vector<std::string> keys;
};

// Every entry starts with a condition word; an entry with an operation has exactly
// one "|" and an operation word the builders know.
QString entryProblem(const std::string &text, bool reading)
{
    const CTokens entries(text, '\t');
    // A text without entries counts as a problem, so even a row that cannot be written needs one,
    // as SEND_COMMAND has with "CONST;0|NULL".
    if (entries.size() == 0)
        return "no entry";
    for (size_t i = 0; i < entries.size(); ++i) {
        const CTokens parts(entries.at(i), '|');
        // One piece is a bare condition, two are condition and operation. The first read entry of
        // OUTPUT_VOLTAGE splits into "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4" and "CMD;Out ?", so its
        // condition word is BOOLBIT with three references and its operation word is CMD.
        if (parts.size() != 1 && parts.size() != 2)
            return QString("entry %1 splits into %2 pieces").arg(i).arg(parts.size());
        const int condition = CFSDefine::toIndexRWKey(CTokens(parts.at(0), ';').at(0).c_str());
        if (condition != RWKEY_BOOLBIT && condition != RWKEY_CONST)
            return QString("entry %1 has no condition").arg(i);
        // BOOLBIT needs at least one reference behind it, hence two pieces or more. CONST is not
        // held to this.
        if (condition == RWKEY_BOOLBIT && CTokens(parts.at(0), ';').size() < 2)
            return QString("entry %1 has no bit reference").arg(i);
        if (parts.size() == 2) {
            const int op = CFSDefine::toIndexRWKey(CTokens(parts.at(1), ';').at(0).c_str());
            // CMD and NULL are valid in both directions, the others in one only, so a CONV in a
            // read text or a MID in a write text is reported. A new operation has to be added to
            // the matching set, or the rows that use it fail.
            const std::set<int> readOps = {RWKEY_BIT,     RWKEY_CMD,  RWKEY_BITCONV,
                                           RWKEY_CMDCONV, RWKEY_MID,  RWKEY_MIDCONV,
                                           RWKEY_LOG,     RWKEY_NULL, RWKEY_CMDUPDATE};
            const std::set<int> writeOps = {RWKEY_CMD,  RWKEY_FORMAT,     RWKEY_CONV,
                                            RWKEY_DATE, RWKEY_MEMOWRITER, RWKEY_NULL};
            if (!(reading ? readOps : writeOps).count(op))
                return QString("entry %1 has an unknown operation").arg(i);
        }
    }
    // A null QString means that no problem was found; the callers test for it with isEmpty().
    return QString();
}
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. QFETCH finds a column by the variable's name and type, so both must agree with
// addColumn().
class TestFSDefine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the test functions. The temporary is gone at once, so what its
    // constructor fills has to live in the static maps that the later lookups read.
    void initTestCase() { CFSDefine(); }
    void tableRowsAreUniqueAndWellFormed();
    void enumerationInKeyOrder();
    void keyLookups_data();
    void keyLookups();
    void secondFillChangesNothing();
    void keywordIndex_data();
    void keywordIndex();
    void patternsAcceptTheirValues_data();
    void patternsAcceptTheirValues();
    void correctedRows();
};

void TestFSDefine::tableRowsAreUniqueAndWellFormed()
{
    QCOMPARE(FSDefTableRows, 116u);
    // The entry behind the last row has a null key, which ends the loop below. QVERIFY leaves the
    // function on failure, so the loop is not entered without that terminator.
    QVERIFY(FSDefTable[116].key == nullptr);
    std::set<std::string> keys;
    for (const _FS_DEF *row = FSDefTable; row->key; ++row) {
        // insert() returns false in second for a key seen before, and the key itself serves as the
        // failure message.
        QVERIFY2(keys.insert(row->key).second, row->key);
        QVERIFY2(row->title && *row->title, row->key);
        // An empty text passes here but a null pointer does not, because the steps below build
        // strings from these fields.
        QVERIFY(row->pattern && row->kind && row->read && row->write && row->values);
        const QString readProblem = entryProblem(row->read, true);
        QVERIFY2(readProblem.isEmpty(), qPrintable(QString(row->key) + " read: " + readProblem));
        const QString writeProblem = entryProblem(row->write, false);
        QVERIFY2(writeProblem.isEmpty(), qPrintable(QString(row->key) + " write: " + writeProblem));
        // Kind word, then optional parameters and support condition.
        const std::string kindWord = CTokens(CTokens(row->kind, '|').at(0), ';').at(0);
        // toIndexRWKey() gives 0 for an unknown word and for an empty one alike, so the empty
        // kind, which is allowed, has to be told apart by hand.
        QVERIFY2(CFSDefine::toIndexRWKey(kindWord.c_str()) != 0 || kindWord == "", row->key);
        // Every pattern compiles.
        QVERIFY2((CLibUtils::IsMatch(row->pattern, ""), true), row->key);
    }
    // A null key in the middle of the table would end the loop early and show up here as fewer
    // than 116 keys.
    QCOMPARE(keys.size(), size_t(116));

    // Two entries joined by one TAB in exactly these rows.
    for (const char *key : {"OUTPUT_VOLTAGE", "UPS_STATUS_BATTWEAK_LC", "UPS_STATUS_BATTWEAK"})
        QCOMPARE(CTokens(CFSDefine::getFSStrings(key)->read, '\t').size(), size_t(2));
    QCOMPARE(std::string(CFSDefine::getFSStrings("OUTPUT_VOLTAGE")->read),
             std::string("BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?\t"
                         "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,100;01,110;10,115;11,120"));
    // Only SEND_COMMAND's unwritable text carries an operation.
    QCOMPARE(std::string(CFSDefine::getFSStrings("SEND_COMMAND")->write),
             std::string("CONST;0|NULL"));
}

void TestFSDefine::enumerationInKeyOrder()
{
    KeyCollector collector;
    CFSDefine::enumFSDEF(&collector);
    QCOMPARE(collector.keys.size(), size_t(116));
    QCOMPARE(collector.keys.front(), std::string("ABNORMAL_LOG"));
    QCOMPARE(collector.keys[1], std::string("ABNORMAL_STATUS"));
    QCOMPARE(collector.keys[2], std::string("AUTO_REBOOT"));
    QCOMPARE(collector.keys[3], std::string("AUTO_REBOOT_MODE"));
    QCOMPARE(collector.keys.back(), std::string("VOLTAGE_SS"));
    // The order is that of std::string, in which a key comes before longer keys that begin with
    // it: AUTO_REBOOT before AUTO_REBOOT_MODE, UPS_STATUS before UPS_STATUS_ACFAIL.
    QVERIFY(std::is_sorted(collector.keys.begin(), collector.keys.end()));
    const auto status = std::find(collector.keys.begin(), collector.keys.end(), "UPS_STATUS");
    QVERIFY(status != collector.keys.end());
    // Stepping one further is valid because the last key has already been found to be VOLTAGE_SS,
    // not UPS_STATUS.
    QCOMPARE(*(status + 1), std::string("UPS_STATUS_ACFAIL"));
}

void TestFSDefine::keyLookups_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<bool>("recordable");

    // Recordable works by exclusion. The four keys marked false here match the list size checked
    // in secondFillChangesNothing(), so unknown and empty keys count as recordable too. The match
    // is on the whole key: BATTERY_LIFE_COUNTER is excluded, BATTERY_LIFE_COUNTER_ACTIVE is not.
    QTest::newRow("RTC") << "RTC" << true << false;
    QTest::newRow("LOG") << "LOG" << true << false;
    QTest::newRow("SEND_COMMAND") << "SEND_COMMAND" << true << false;
    QTest::newRow("BATTERY_LIFE_COUNTER") << "BATTERY_LIFE_COUNTER" << true << false;
    QTest::newRow("BATTERY_LIFE_COUNTER_ACTIVE") << "BATTERY_LIFE_COUNTER_ACTIVE" << true << true;
    QTest::newRow("MODEL") << "MODEL" << true << true;
    QTest::newRow("small letters") << "model" << false << true;
    QTest::newRow("unknown") << "NO_SUCH_KEY" << false << true;
    QTest::newRow("empty") << "" << false << true;
}

void TestFSDefine::keyLookups()
{
    QFETCH(QString, key);
    QFETCH(bool, inTable);
    QFETCH(bool, recordable);
    // Holds the UTF-8 bytes for all the calls below; a pointer taken from a temporary would dangle
    // after its own statement.
    const QByteArray k = key.toUtf8();
    _FS_DEF *row = CFSDefine::getFSStrings(k.constData());
    QCOMPARE(row != nullptr, inTable);
    if (row)
        QCOMPARE(std::string(row->key), k.toStdString());
    // A missing key must give an empty title, not a null pointer, from which no std::string can be
    // built.
    QCOMPARE(std::string(CFSDefine::getTitleName(k.constData())).empty(), !inTable);
    QCOMPARE(CFSDefine::IsRecordableKey(k.constData()), recordable);
}

void TestFSDefine::secondFillChangesNothing()
{
    // Runs the constructor again over the same static maps. The sizes must stay at 116 and 4, so a
    // repeated fill may not add entries.
    CFSDefine again;
    (void)again;
    QCOMPARE(CFSDefine::s_mapKeyDef().size(), size_t(116));
    QCOMPARE(CFSDefine::s_mapNoRecordableKeys().size(), size_t(4));

    // Twins that differ in their key only.
    const _FS_DEF *a = CFSDefine::getFSStrings("INPUT_SENSITIVITY");
    const _FS_DEF *b = CFSDefine::getFSStrings("VOLTAGE_SS");
    QVERIFY(a && b);
    // Pointers to members let one loop compare the six text fields by content; length is no text
    // and is compared on its own.
    for (auto field : {&_FS_DEF::title, &_FS_DEF::pattern, &_FS_DEF::kind, &_FS_DEF::read,
                       &_FS_DEF::write, &_FS_DEF::values})
        QCOMPARE(std::string(a->*field), std::string(b->*field));
    QCOMPARE(a->length, b->length);
    QCOMPARE(std::string(CFSDefine::getTitleName("VOLTAGE_SS")), std::string("電圧感度モード設定"));
}

void TestFSDefine::keywordIndex_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index");
    // The numbers are fixed expectations, so reordering the keywords breaks these rows. 0 means
    // "not a keyword" and comes back for an empty word, for small letters and for BITS, which
    // merely begins with BIT.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("BIT") << "BIT" << 1;
    QTest::newRow("MIDCONV") << "MIDCONV" << 6;
    QTest::newRow("MEMOWRITER") << "MEMOWRITER" << 12;
    QTest::newRow("BOOLBIT") << "BOOLBIT" << 13;
    QTest::newRow("CONST") << "CONST" << 14;
    QTest::newRow("LIST") << "LIST" << 15;
    QTest::newRow("SENDCOMMAND") << "SENDCOMMAND" << 24;
    QTest::newRow("CMDUPDATE") << "CMDUPDATE" << 25;
    QTest::newRow("small letters") << "boolbit" << 0;
    QTest::newRow("unknown") << "BITS" << 0;
}

void TestFSDefine::keywordIndex()
{
    QFETCH(QString, word);
    QFETCH(int, index);
    QCOMPARE(CFSDefine::toIndexRWKey(word.toUtf8().constData()), index);
}

void TestFSDefine::patternsAcceptTheirValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");

    // BACKUP_COUNTER takes 00000 and nothing else among these rows: another value fails, and so
    // does a shorter zero.
    QTest::newRow("counter reset") << "BACKUP_COUNTER"
                                   << "00000" << true;
    QTest::newRow("counter other value") << "BACKUP_COUNTER"
                                         << "00001" << false;
    QTest::newRow("counter single zero") << "BACKUP_COUNTER"
                                         << "0" << false;
    QTest::newRow("buzzer 2") << "BUZZER"
                              << "2" << true;
    QTest::newRow("buzzer 3") << "BUZZER"
                              << "3" << false;
    QTest::newRow("remote signal") << "REMOTE_SIGNAL_SETTING"
                                   << "11" << true;
    QTest::newRow("remote signal 01") << "REMOTE_SIGNAL_SETTING"
                                      << "01" << false;
    QTest::newRow("memo printable") << "MEMO"
                                    << "Rack 4, room B" << true;
    QTest::newRow("memo too long") << "MEMO"
                                   << "123456789012345678901" << false;
    QTest::newRow("memo control char") << "MEMO"
                                       << "a\tb" << false;
    QTest::newRow("reboot reservation") << "SHUTDOWN_REBOOT"
                                        << "05R00010" << true;
    QTest::newRow("installation date") << "UPS_INSTALLATION"
                                       << "20240229" << true;
    QTest::newRow("bad month") << "UPS_INSTALLATION"
                               << "20241301" << false;
}

void TestFSDefine::patternsAcceptTheirValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    const _FS_DEF *row = CFSDefine::getFSStrings(key.toUtf8().constData());
    QVERIFY(row);
    QCOMPARE(CLibUtils::IsMatch(row->pattern, value.toUtf8().constData()), accepted);
}

void TestFSDefine::correctedRows()
{
    // The buzzer's value 1 carries the kind's own label.
    QCOMPARE(std::string(CFSDefine::getFSStrings("BUZZER")->values),
             std::string("0:On,1:OFF@BatterMode,2:Off@Anytime"));
    // The CONV pair fits the pattern rows above: 00000 is the value the pattern accepts, and Db is
    // the text paired with it.
    QCOMPARE(std::string(CFSDefine::getFSStrings("BACKUP_COUNTER")->write),
             std::string("BOOLBIT;CF3,4,0;CF4,1,0|CONV;00000,Db"));
    QVERIFY(!std::string(CFSDefine::getTitleName("UPS_STATUS_INPUT_ERR_VOLTAGE")).empty());
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFSDefine)
#include "tst_fsdefine.moc"
