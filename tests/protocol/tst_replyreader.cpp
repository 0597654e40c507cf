/*
 * Exercises ReplyReader directly with small hand-made replies and then, through a shared registry,
 * the converters that take a single result number from a command's reply. The direct tests work by
 * calls in sequence: each successful read moves the reader past what it matched, so later checks
 * depend on the reads before them. The converter tests are table driven: a data function fills in
 * rows of command, reply and expected outcome, and the test of the same name hands the registry to
 * checkRow for each row.
 */
#include "ConverterTable.h"
#include "EscapeSequence.h"
#include "ReplyReader.h"

#include <QtTest>

#include <string>

using namespace ConverterTable;

namespace {

// The NUL is added by count because a C string ends at its first NUL: written inside either
// argument, it would cut off everything behind it.
std::string withNul(const char *before, const char *after)
{
    return std::string(before) + std::string(1, '\0') + after;
}

// A text of `size` bytes holding every byte the quoted form escapes.
std::string awkwardText(int size)
{
    // Each hexadecimal escape is followed by a character that is not a hex digit. A letter from a
    // to f there would be taken into the escape and change the byte.
    const std::string pattern = "a\"b\\c\td\ne\rf\x1a g\x1bh\x07i";
    std::string text;
    // Whole patterns of 18 bytes are appended until the size is reached, then the surplus is cut.
    // For 5001 bytes that is 278 patterns, 5004 bytes, less 3. A size of 0 skips the loop and
    // gives an empty text.
    while (int(text.size()) < size)
        text += pattern;
    text.resize(size_t(size));
    return text;
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a slot with its data function
// by the _data suffix, so the two names must change together.
class tst_ReplyReader : public QObject
{
    Q_OBJECT
private slots:
    void readsStepByStep();
    void failedStepKeepsPositionAndValues();
    void endIsTheEndOfTheReply();
    void longTextsFitTheWorkArea_data();
    void longTextsFitTheWorkArea();
    void resultOnly_data();
    void resultOnly();
    void everyResultOnlyConverterReadsItsReply_data();
    void everyResultOnlyConverterReadsItsReply();

private:
    // Lives as long as the test object, so all rows of both converter tests run against the same
    // registry.
    ConvertUIData registry;
};

void tst_ReplyReader::readsStepByStep()
{
    // Blanks stand before the name, before a number, between groups and after a comma, while the
    // formats below contain none. The numbers are decimal, hexadecimal and binary, all read with
    // %n: 0x1F gives 31 and 0b101 gives 5.
    ReplyReader reader(" RES_X{ -7}\t{0x1F, \"a\\\"b\",0b101}{\"\xc3\xa9t\xc3\xa9\"}");
    QVERIFY(reader.read("RES_X{%n}"));
    QCOMPARE(reader.count(), 1);
    QCOMPARE(reader.number(0), qint64(-7));
    QVERIFY(reader.read("{%n,%s,%n}"));
    QCOMPARE(reader.count(), 3);
    QCOMPARE(reader.number(0), qint64(31));
    QCOMPARE(reader.text(1), QString("a\"b"));
    QCOMPARE(reader.number(2), qint64(5));
    // A value asked for with the wrong type or index reads as nothing.
    QCOMPARE(reader.number(1), qint64(0));
    QCOMPARE(reader.text(0), QString());
    // Three values were read, so index 3 is the first one out of range.
    QCOMPARE(reader.number(3), qint64(0));
    QVERIFY(reader.read("{%s}"));
    QCOMPARE(reader.text(0), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    QVERIFY(reader.atEnd());
}

void tst_ReplyReader::failedStepKeepsPositionAndValues()
{
    ReplyReader reader("{1}{\"x\"}");
    QVERIFY(reader.read("{%n}"));
    // The next group holds a quoted text, which %n does not accept.
    QVERIFY(!reader.read("{%n}"));
    QCOMPARE(reader.count(), 0);  // nothing of a failed step is available
    QVERIFY(reader.read("{%s}")); // the same place, another format
    QCOMPARE(reader.text(0), QString("x"));

    ReplyReader cut("{\"never closed");
    QVERIFY(!cut.read("{%s}"));
    QVERIFY(!cut.atEnd());
    // Blanks are skipped before a name, but one between the name and its brace makes the step
    // fail.
    ReplyReader brace("RES_X {0}");
    QVERIFY(!brace.read("RES_X{%n}"));
}

void tst_ReplyReader::endIsTheEndOfTheReply()
{
    ReplyReader empty("");
    QVERIFY(empty.atEnd());
    ReplyReader blank("{1} ");
    QVERIFY(blank.read("{%n}"));
    // The trailing blank still counts as unread, since atEnd does not skip it.
    QVERIFY(!blank.atEnd());
    // Parse stops at a NUL byte; the reply does not end there.
    ReplyReader nul(withNul("{1}", "{2}"));
    QVERIFY(nul.read("{%n}"));
    QVERIFY(!nul.atEnd());
    // The reader now stands on the NUL, so the well-formed group behind it cannot be reached.
    QVERIFY(!nul.read("{%n}"));
}

void tst_ReplyReader::longTextsFitTheWorkArea_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("texts");
    QTest::newRow("one text of 6000 bytes") << 6000 << 1;
    // Together the texts hold 15003 bytes before encoding, so this row loads the total as well as
    // the single length.
    QTest::newRow("three texts of 5001 bytes") << 5001 << 3;
    // Here the number of values is the load, not their bytes.
    QTest::newRow("many empty texts") << 0 << 400;
}

void tst_ReplyReader::longTextsFitTheWorkArea()
{
    QFETCH(int, size);
    QFETCH(int, texts);
    const std::string text = awkwardText(size);
    std::string format = "{";
    std::string reply = "{";
    for (int i = 0; i < texts; ++i) {
        // The comma goes before every item but the first, in format and reply alike, so three
        // texts give {%s,%s,%s}.
        format += i ? ",%s" : "%s";
        reply += (i ? "," : "") + EscapeSequence::encode(text);
    }
    format += "}";
    reply += "}";
    ReplyReader reader(reply);
    QVERIFY(reader.read(format));
    QCOMPARE(reader.count(), texts);
    for (int i = 0; i < texts; ++i)
        QCOMPARE(reader.bytes(i).toStdString(), text);
    QVERIFY(reader.atEnd());
}

void tst_ReplyReader::resultOnly_data()
{
    // Qt Test needs the columns defined before the first row is added. A row holds the command,
    // its reply, whether it is read, the expected result and two maps, which stay empty here.
    addColumns();
    const QVariantMap none;
    const QString sensitivity = "SET_UPS_SENSITIVITY";
    QTest::newRow("success") << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{0}") << true
                             << ll(0) << none << none;
    // Being readable and reporting success are separate: -1 is read like any other number, so the
    // flag is true.
    QTest::newRow("failure code is a readable reply")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{-1}") << true << ll(-1) << none
        << none;
    QTest::newRow("blanks before the number")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{ 12}") << true << ll(12) << none
        << none;
    QTest::newRow("blanks before the reply")
        << sensitivity << QByteArray(" \t\r\nRES_SET_UPS_SENSITIVITY{12}") << true << ll(12) << none
        << none;
    QTest::newRow("blank between name and brace")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY {0}") << false << unset() << none
        << none;
    QTest::newRow("hexadecimal") << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{0x1F}")
                                 << true << ll(31) << none << none;
    QTest::newRow("binary") << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{0b101}") << true
                            << ll(5) << none << none;
    // This is 2^63 - 1, the upper limit of a signed 64-bit number.
    QTest::newRow("largest number")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{9223372036854775807}") << true
        << ll(9223372036854775807LL) << none << none;
    QTest::newRow("groups behind the result are not read")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{0}{1,2}") << true << ll(0) << none
        << none;
    QTest::newRow("cut after the number") << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{0")
                                          << false << unset() << none << none;
    QTest::newRow("empty braces") << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{}") << false
                                  << unset() << none << none;
    // The length of 28 is passed because the array would otherwise end at the NUL. The blank after
    // \0 keeps the 1 out of the octal escape, which would otherwise become the single byte \01.
    QTest::newRow("NUL inside the group")
        << sensitivity << QByteArray("RES_SET_UPS_SENSITIVITY{\0 1}", 28) << false << unset()
        << none << none;
    QTest::newRow("reply word") << sensitivity << QByteArray("STATE_IS_LOGOUT") << false << unset()
                                << none << none;
    QTest::newRow("empty reply") << sensitivity << QByteArray() << false << unset() << none << none;
    // For the commands in the marking rows a failed read is expected to leave marked(), where the
    // other commands leave unset(). After a successful read there is no difference.
    QTest::newRow("marking: not a number")
        << "SET_BUZZER" << QByteArray("RES_SET_BUZZER{on}") << false << marked() << none << none;
    QTest::newRow("marking: read")
        << "SET_BUZZER" << QByteArray("RES_SET_BUZZER{3}") << true << ll(3) << none << none;
    // The reply is well formed, but its name belongs to another command, so it counts as a failed
    // read.
    QTest::newRow("marking: reply of another command")
        << "EXEC_BUZZER_TEST" << QByteArray("RES_SET_BUZZER{0}") << false << marked() << none
        << none;
    QTest::newRow("marking: reply word")
        << "CHECK_SCHEDULE" << QByteArray("STATE_IS_SHUTDOWN") << false << marked() << none << none;
    QTest::newRow("check schedule code") << "CHECK_SCHEDULE" << QByteArray("RES_CHECK_SCHEDULE{-3}")
                                         << true << ll(-3) << none << none;
    QTest::newRow("misspelt erase reply is not the erase reply")
        << "ERASE_SCHEDULE" << QByteArray("RES_ERASE_SCHDULE{-1}") << false << unset() << none
        << none;
    QTest::newRow("erase failure") << "ERASE_SCHEDULE" << QByteArray("RES_ERASE_SCHEDULE{-1}")
                                   << true << ll(-1) << none << none;
    // The 7 in the second group shows up nowhere in the expected values; only the 0 is kept.
    QTest::newRow("set schedule: the new id is not stored")
        << "SET_SCHEDULE" << QByteArray("RES_SET_SCHEDULE{0}{7}") << true << ll(0) << none << none;
    QTest::newRow("user shutdown refused")
        << "EXEC_USER_SHUTDOWN" << QByteArray("RES_EXEC_USER_SHUTDOWN{-1}") << true << ll(-1)
        << none << none;
}

void tst_ReplyReader::resultOnly()
{
    checkRow(registry);
}

void tst_ReplyReader::everyResultOnlyConverterReadsItsReply_data()
{
    // Three rows for each of the 26 commands, 78 in all: its own reply, that reply cut short, and
    // a foreign one.
    addColumns();
    const QVariantMap none;
    const QStringList plain = {"SET_UPS_BATTERY_CHANGE_INFO",
                               "SET_UPS_BATTERY_TEST",
                               "SET_UPS_SENSITIVITY",
                               "SET_UPS_COLD_START_INFO",
                               "SET_UPS_OUTPUT_DELAY_TIME_INFO",
                               "SET_UPS_REBOOT_INFO",
                               "SET_SETTING_SYNC_PRIORITY",
                               "SET_ADMIN_INFO",
                               "EXPORT_SYSTEM_INFO",
                               "IMPORT_SYSTEM_INFO",
                               "SAVE_SYSTEM_INFO",
                               "SET_SCRIPT_SETTING",
                               "DELETE_SCRIPT_SETTING",
                               "SWAP_SCRIPT_SETTING_PRIORITY",
                               "EXEC_USER_SHUTDOWN",
                               "SET_EVENT_ACTION",
                               "DELETE_USER_PERMISSION_INFO",
                               "SET_USER_PERMISSION_INFO",
                               "SET_SCHEDULE",
                               "ERASE_SCHEDULE",
                               "SET_SCHEDULE_SHUTWARN",
                               "SET_SHUTDOWN_PARAM",
                               "SET_SHUTDOWN_OPTION"};
    // A command's place in this list or the one above decides which value its two failing rows
    // expect.
    const QStringList marking = {"SET_BUZZER", "EXEC_BUZZER_TEST", "CHECK_SCHEDULE"};
    for (const QString &name : plain + marking) {
        // The reply name is always RES_ plus the command, so SET_BUZZER expects
        // RES_SET_BUZZER{-2}.
        const QByteArray own = "RES_" + name.toUtf8() + "{-2}";
        const QVariant failed = marking.contains(name) ? marked() : unset();
        QTest::newRow(qPrintable(name)) << name << own << true << ll(-2) << none << none;
        // Dropping the last byte removes only the closing brace; the number is complete, yet the
        // read must fail.
        QTest::newRow(qPrintable(name + " cut"))
            << name << own.left(own.size() - 1) << false << failed << none << none;
        // GET_UPS_LIST is in neither list, so this reply is foreign to every command tested.
        QTest::newRow(qPrintable(name + " other reply"))
            << name << QByteArray("RES_GET_UPS_LIST{0}") << false << failed << none << none;
    }
}

void tst_ReplyReader::everyResultOnlyConverterReadsItsReply()
{
    checkRow(registry);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ReplyReader)
#include "tst_replyreader.moc"
