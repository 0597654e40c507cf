/*
 * Checks the converters for self-test, output delay, shutdown, script test, keep-alive and access
 * log replies. Data functions describe the replies and expected outcomes, and the matching test
 * functions run them against one shared registry. Most go through checkRow(); outputDelays() makes
 * its own comparisons. The rows also pin down how much of a broken reply survives, which differs
 * from command to command.
 */
#include "ConverterTable.h"

#include <QDateTime>
#include <QtTest>

using namespace ConverterTable;

// Run in two time zones (see the .cmake beside this file): the access log's
// times are read as local times.
namespace {

// Holds an int, not the qint64 that the other helpers take. The self-test rows use it for the two
// values that are not copied from the reply, result 0 and state 99.
QVariant i32(int value)
{
    return QVariant(value);
}

// Gives a list of separate number variants. With no values it is an empty list, not an invalid
// variant, so "present but empty" can be expected.
QVariant numbers(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (qint64 value : values)
        list.append(ll(value));
    return list;
}

// All three outputs are named every time; an output without delays needs an empty list, because
// the test compares the keys as well.
QVariantMap delays(const QVariant &a, const QVariant &b, const QVariant &c)
{
    return fields({{"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC", a},
                   {"ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC", b},
                   {"ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC", c}});
}

// Turns a wall clock time into milliseconds since the epoch using the zone the test runs in. The
// same arguments therefore give another number in another zone, and the expectation moves along
// with it.
qint64 localMs(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime)
        .toMSecsSinceEpoch();
}

QVariantMap access(qint64 ms, qint64 type, const QString &id)
{
    return fields({{"STRUCT_USER_PERM_DATE", ll(ms)},
                   {"STRUCT_USER_PERM_TYPE", ll(type)},
                   {"STRUCT_USER_PERM_ID", text(id)}});
}

QVariantMap list(const char *name, const QVariant &rowList)
{
    return fields({{name, rowList}});
}

// A script row is expected to hold the name alone; the number in front of it in the reply does not
// appear.
QVariantMap scriptName(const QString &name)
{
    return fields({{"STRUCT_SHUTDOWN_PARAM_SCRIPT_NAME", text(name)}});
}

} // namespace

class tst_TestLogonReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void selfTest_data();
    void selfTest();
    void outputDelays_data();
    void outputDelays();
    void shutdownScriptsAndTests_data();
    void shutdownScriptsAndTests();
    void logon_data();
    void logon();

private:
    ConvertUIData registry;
};

void tst_TestLogonReplyConverters::selfTest_data()
{
    addColumns();
    const QVariantMap none;
    const QString order = "EXEC_SELF_TEST", result = "GET_SELF_TEST_RESULT";
    // The value is a QVariant because state 99 is an int while a state read from the reply is a
    // ll() number.
    auto state = [](const QVariant &value, const QString &date) {
        return fields({{"ITEM_MANUAL_OPERATE_RESULT_SELF_TEST", value},
                       {"ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE", text(date)}});
    };
    // A refusal counts as a readable answer: the conversion returns true and -1 appears both as
    // the result and as the item.
    QTest::newRow("order refused by the UPS")
        << order << QByteArray("RES_EXEC_SELF_TEST{-1}") << true << ll(-1)
        << fields({{"ITEM_MANUAL_OPERATE_SELF_TEST", ll(-1)}}) << none;
    QTest::newRow("order unreadable")
        << order << QByteArray("STATE_IS_LOGOUT") << false << marked() << none << none;
    // With -1 the value group may be missing. The result is still 0, so only state 99 and the
    // empty date tell that there is nothing to show.
    QTest::newRow("no result yet: state 99") << result << QByteArray("RES_GET_SELF_TEST_RESULT{-1}")
                                             << true << i32(0) << state(i32(99), "") << none;
    QTest::newRow("result") << result
                            << QByteArray("RES_GET_SELF_TEST_RESULT{0}{1,\"2017/03/04 05:06\"}")
                            << true << i32(0) << state(ll(1), "2017/03/04 05:06") << none;
    // The code -2 is not passed on: the result is 0 and the values are taken from the group that
    // follows.
    QTest::newRow("other codes read like 0")
        << result << QByteArray("RES_GET_SELF_TEST_RESULT{-2}{3,\"t\"}") << true << i32(0)
        << state(ll(3), "t") << none;
    // Unlike -1, code 0 requires the value group, and without it no item is set.
    QTest::newRow("code 0 without its group")
        << result << QByteArray("RES_GET_SELF_TEST_RESULT{0}") << false << marked() << none << none;
    QTest::newRow("result unreadable")
        << result << QByteArray("RES_GET_SELF_TEST_RESULT{") << false << marked() << none << none;
}

void tst_TestLogonReplyConverters::selfTest()
{
    checkRow(registry);
}

void tst_TestLogonReplyConverters::outputDelays_data()
{
    addColumns();
    const QVariantMap none;
    const QString get = "GET_UPS_OUTPUT_DELAY_TIME_LIST";
    const QVariant empty = numbers({});
    QTest::newRow("three groups") << get
                                  << QByteArray(
                                         "RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{0}{0,60,120}{0,60}{}")
                                  << true << ll(0) << none
                                  << delays(numbers({0, 60, 120}), numbers({0, 60}), empty);
    // The lists exist even though the reply has no groups, so -1 in the result is what sets this
    // apart from three outputs without delays.
    QTest::newRow("unknown UPS: three empty lists")
        << get << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{-1}") << true << ll(-1) << none
        << delays(empty, empty, empty);
    // The 0 before the letter is kept. Outputs B and C stay empty although {5} and {6} are well
    // formed, and the conversion still returns true.
    QTest::newRow("a letter ends its group and the rest")
        << get << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{0}{0,x}{5}{6}") << true << ll(0)
        << none << delays(numbers({0}), empty, empty);
    // 0x78 is 7 * 16 + 8 = 120. The comma after 1 adds no further element, the blanks between
    // groups are skipped, and the negative number is kept as it is.
    QTest::newRow("blanks in place of commas, hex")
        << get << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{0}{0 60 0x78} {1,} {-2}") << true
        << ll(0) << none << delays(numbers({0, 60, 120}), numbers({1}), numbers({-2}));
    QTest::newRow("delays refused")
        << get << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
}

// The delay lists hold bare numbers, not rows.
void tst_TestLogonReplyConverters::outputDelays()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, reply);
    QFETCH(bool, read);
    QFETCH(QVariant, result);
    QFETCH(QVariantMap, lists);

    CommandClass target = requestCommand(command);
    // Uses the same registry as the checkRow() tests, but the items column is not fetched, since
    // these rows expect no items of their own.
    QCOMPARE(registry.converter(command)->convert(reply.toStdString(), target), read);
    QVERIFY2(same(target.result, result), qPrintable(describe(target.result)));
    // The keys must be compared first: value() below returns an empty list for a missing key, so a
    // list that was never stored would otherwise pass as an empty one.
    QCOMPARE(QStringList(target.listMap.keys()), QStringList(lists.keys()));
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        const QList<QVariant> actual = target.listMap.value(it.key());
        const QVariantList expected = it.value().toList();
        // QCOMPARE leaves the function when the sizes differ, which keeps the index into expected
        // within range.
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i)
            QVERIFY2(same(actual[i], expected[i]), qPrintable(it.key()));
    }
    // The delays must not leak into the items: the one key allowed there is consoleItem().
    QCOMPARE(target.itemMap.keys(), QStringList({consoleItem()}));
}

void tst_TestLogonReplyConverters::shutdownScriptsAndTests_data()
{
    addColumns();
    const QVariantMap none;
    const QString scripts = "GET_SHUTDOWN_SCRIPT_INFO_LIST", exec = "GET_SCRIPT_EXEC_RESULT";
    auto tested = [](qint64 status, const QString &message) {
        return fields({{"ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS", ll(status)},
                       {"ITEM_SCRIPT_SETTING_EXEC_RESULT_STR", text(message)}});
    };
    QTest::newRow("max backup time")
        << "GET_MAX_BACKUP_TIME" << QByteArray("RES_GET_MAX_BACKUP_TIME{0}{600}") << true << ll(0)
        << fields({{"ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME", ll(600)}}) << none;
    QTest::newRow("max backup time without its group")
        << "GET_MAX_BACKUP_TIME" << QByteArray("RES_GET_MAX_BACKUP_TIME{0}") << false << ll(0)
        << none << none;
    // The arguments follow the order of the flags in the reply, so {1,0,1} greys output B and the
    // backup time but not output C.
    auto grey = [](qint64 b, qint64 c, qint64 backup) {
        return fields({{"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", ll(b)},
                       {"ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY", ll(c)},
                       {"ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY", ll(backup)}});
    };
    QTest::newRow("shutdown parameter grey-outs")
        << "GET_SHUTDOWN_PARAM_GRAYOUT" << QByteArray("RES_GET_SHUTDOWN_PARAM_GRAYOUT{0}{1,0,1}")
        << true << ll(0) << grey(1, 0, 1) << none;
    // No UPS of that id: the agent sends no flags, and nothing applies.
    QTest::newRow("shutdown parameter grey-outs refused")
        << "GET_SHUTDOWN_PARAM_GRAYOUT" << QByteArray("RES_GET_SHUTDOWN_PARAM_GRAYOUT{-1}") << true
        << ll(-1) << grey(0, 0, 0) << none;
    // The reply to a setting carries just a code. Even -1 is a successful read, and the caller
    // learns of the failure from the result.
    QTest::newRow("set max backup time")
        << "SET_MAX_BACKUP_TIME" << QByteArray("RES_SET_MAX_BACKUP_TIME{-1}") << true << ll(-1)
        << none << none;

    // The rows keep the order of the reply; the leading numbers 2 and 1 do not sort them.
    QTest::newRow("shutdown scripts in order")
        << scripts << QByteArray("RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}{2,\"b\"}{1,\"a\"}") << true
        << ll(0) << none
        << list("ITEM_SHUTDOWN_SCRIPT_INFO_LIST", rows({scriptName("b"), scriptName("a")}));
    // One bad record discards the good one before it as well, so no list is stored at all. The
    // access log further down behaves differently.
    QTest::newRow("script record without its number")
        << scripts << QByteArray("RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}{1,\"a\"}{\"b\"}") << false
        << ll(0) << none << none;
    QTest::newRow("blank behind the last script: no list")
        << scripts << QByteArray("RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}{1,\"a\"} ") << false << ll(0)
        << none << none;

    // An empty message is replaced according to the status: 1 gives "Testing..." and 0 gives
    // "success".
    QTest::newRow("test running") << exec << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{0}{1,\"\"}")
                                  << true << ll(0) << tested(1, "Testing...") << none;
    QTest::newRow("test passed") << exec << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}")
                                 << true << ll(0) << tested(0, "success") << none;
    // Status 0 alone does not mean success: a message in the reply is kept, and here it tells of
    // the failure together with the code -1.
    QTest::newRow("test failed") << exec
                                 << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{-1}{0,\"login failed\"}")
                                 << true << ll(-1) << tested(0, "login failed") << none;
    QTest::newRow("running with a message")
        << exec << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{0}{1,\"step 2\"}") << true << ll(0)
        << tested(1, "step 2") << none;
    // Only 0 and 1 have a text of their own among these rows; for status 2 the empty message stays
    // empty.
    QTest::newRow("other status, empty message")
        << exec << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{0}{2,\"\"}") << true << ll(0)
        << tested(2, "") << none;
    QTest::newRow("test result without its group")
        << exec << QByteArray("RES_GET_SCRIPT_EXEC_RESULT{0}") << false << ll(0) << none << none;
    QTest::newRow("cancel, none running")
        << "CANCEL" << QByteArray("RES_CANCEL{-1}") << true << ll(-1) << none << none;
    QTest::newRow("cancel refused")
        << "CANCEL" << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
}

void tst_TestLogonReplyConverters::shutdownScriptsAndTests()
{
    checkRow(registry);
}

void tst_TestLogonReplyConverters::logon_data()
{
    addColumns();
    const QVariantMap none;
    const QString log = "GET_USER_PERMISSION_LOG";
    // One time lies in March and one in July, so in a zone with summer time their offsets can
    // differ and a single fixed offset would fail one of them. In the second name the reply holds
    // a backslash before the quote, which the expected text no longer has; the square brackets
    // remain.
    const QByteArray entries = "{2017-03-04 05:06:07.250,1,\"[admin]\"}"
                               "{2017-07-15 23:59:59.999,2,\"[op\\\"er]\"}";
    const QVariantMap first = access(localMs(2017, 3, 4, 5, 6, 7, 250), 1, "[admin]");
    const QVariantMap second = access(localMs(2017, 7, 15, 23, 59, 59, 999), 2, "[op\"er]");
    QTest::newRow("keep alive") << "KEEP_ALIVE" << QByteArray("RES_KEEP_ALIVE{0}") << true << ll(0)
                                << none << none;
    QTest::newRow("keep alive logged out")
        << "KEEP_ALIVE" << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
    QTest::newRow("connected UPS")
        << "GET_UPS_CONNECTED_COUNT" << QByteArray("RES_GET_UPS_CONNECTED_COUNT{0}{2}") << true
        << ll(0) << fields({{"ITEM_GET_UPS_CONNECTED_COUNT", ll(2)}}) << none;
    QTest::newRow("connected UPS without its group")
        << "GET_UPS_CONNECTED_COUNT" << QByteArray("RES_GET_UPS_CONNECTED_COUNT{0}") << false
        << ll(0) << none << none;

    // An empty log is a success and stores a list with no rows, whereas the refused log at the end
    // stores no list.
    QTest::newRow("empty access log") << log << QByteArray("RES_GET_USER_PERMISSION_LOG{0}") << true
                                      << ll(0) << none << list("ITEM_USER_ACCESS_LOG", rows({}));
    QTest::newRow("entries in local time")
        << log << "RES_GET_USER_PERMISSION_LOG{0}" + entries << true << ll(0) << none
        << list("ITEM_USER_ACCESS_LOG", rows({first, second}));
    // The conversion returns false, yet the two complete entries stay in the list. A false return
    // therefore does not mean that the list is empty.
    QTest::newRow("third entry cut short keeps two")
        << log << "RES_GET_USER_PERMISSION_LOG{0}" + entries + "{2017-07-16 00:00:00.000,1,\"[x"
        << false << ll(0) << none << list("ITEM_USER_ACCESS_LOG", rows({first, second}));
    // The trailing blank makes the conversion return false, as it does for the shutdown scripts,
    // but here the entries read so far are kept.
    QTest::newRow("blank behind the last entry keeps them")
        << log << "RES_GET_USER_PERMISSION_LOG{0}" + entries + " " << false << ll(0) << none
        << list("ITEM_USER_ACCESS_LOG", rows({first, second}));
    QTest::newRow("access log refused")
        << log << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
}

void tst_TestLogonReplyConverters::logon()
{
    checkRow(registry);
}

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TestLogonReplyConverters)
#include "tst_testlogonreplyconverters.moc"
