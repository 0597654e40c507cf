/*
 * Checks the library's small text and time helpers by calling them directly, with no device
 * involved. Matching and number conversion are table-driven: Qt Test runs the function ending in
 * _data first, then calls the test once for each row, and QFETCH picks the values up by column
 * name. The remaining tests call a helper with fixed input. No state passes from one test to
 * another, so they can run in any order.
 */
#include "CLibUtils.h"
#include "LibRuntime.h"

#include <QtTest>

#include <cstring>
#include <regex>

using namespace kups;

class TestLibUtils : public QObject
{
    Q_OBJECT

private slots:
    void isMatch_data();
    void isMatch();
    void isMatchList_data();
    void isMatchList();
    void badPatternRaises();
    void toDWORD_data();
    void toDWORD();
    void formatString();
    void copies();
    void caseInsensitiveCompare();
    void tickIsMonotonicMilliseconds();
};

void TestLibUtils::isMatch_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("exclusion"); // "-" for none
    QTest::addColumn<bool>("expected");

    QTest::newRow("whole subject") << "USB[0-9]+"
                                   << "USB12"
                                   << "-" << true;
    QTest::newRow("prefix is not a match") << "USB[0-9]+"
                                           << "xUSB1"
                                           << "-" << false;
    QTest::newRow("suffix is not a match") << "USB[0-9]+"
                                           << "USB1x"
                                           << "-" << false;
    QTest::newRow("any port path") << "COM:.*"
                                   << "COM:/dev/ttyUSB0"
                                   << "-" << true;
    QTest::newRow("case-sensitive") << "COM:.*"
                                    << "com:/dev/ttyUSB0"
                                    << "-" << false;
    QTest::newRow("exclusion wins") << "COM:.*"
                                    << "COM:/dev/ttyS0"
                                    << "COM:/dev/ttyS.*" << false;
    // "ttyS" occurs inside "COM:/dev/ttyS0" but does not cover it from end to end, so the subject
    // is not excluded.
    QTest::newRow("exclusion must match wholly") << "COM:.*"
                                                 << "COM:/dev/ttyS0"
                                                 << "ttyS" << true;
    QTest::newRow("empty pattern only empty subject") << ""
                                                      << ""
                                                      << "-" << true;
}

void TestLibUtils::isMatch()
{
    QFETCH(QString, pattern);
    QFETCH(QString, subject);
    QFETCH(QString, exclusion);
    QFETCH(bool, expected);
    const QByteArray p = pattern.toUtf8(), s = subject.toUtf8(), e = exclusion.toUtf8();
    // The "-" of the table becomes a null pointer here, which is how a caller says that there is
    // no exclusion.
    QCOMPARE(CLibUtils::IsMatch(p.constData(), s.constData(),
                                exclusion == "-" ? nullptr : e.constData()),
             expected);
}

void TestLibUtils::isMatchList_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("withExclusions");
    QTest::addColumn<bool>("expected");

    QTest::newRow("second pattern") << "PIPE" << false << true;
    QTest::newRow("first pattern") << "USB3" << false << true;
    QTest::newRow("no pattern") << "LPT1" << false << false;
    QTest::newRow("excluded") << "USB3" << true << false;
    // "USB4" matches "USB[0-9]+" and neither exclusion, "COM.*" or "USB3", so passing an exclusion
    // list does not refuse it.
    QTest::newRow("not excluded") << "USB4" << true << true;
}

void TestLibUtils::isMatchList()
{
    QFETCH(QString, subject);
    QFETCH(bool, withExclusions);
    QFETCH(bool, expected);
    // No count is passed with these lists. The null entry marks the end, so a list without it
    // would be read past its last element.
    const char *const patterns[] = {"USB[0-9]+", "PIPE", nullptr};
    const char *const exclusions[] = {"COM.*", "USB3", nullptr};
    const QByteArray s = subject.toUtf8();
    QCOMPARE(CLibUtils::IsMatch(patterns, s.constData(), withExclusions ? exclusions : nullptr),
             expected);

    // A list holding just the terminator matches nothing, whatever the row's subject is.
    const char *const empty[] = {nullptr};
    QVERIFY(!CLibUtils::IsMatch(empty, s.constData(), nullptr));
}

void TestLibUtils::badPatternRaises()
{
    // The bracket is left open, so building the regular expression throws, and the helper lets the
    // exception reach its caller.
    QVERIFY_EXCEPTION_THROWN(CLibUtils::IsMatch("USB[0-9", "USB1"), std::regex_error);
}

void TestLibUtils::toDWORD_data()
{
    QTest::addColumn<QByteArray>("text"); // null QByteArray for a null text
    QTest::addColumn<bool>("tenths");
    QTest::addColumn<uint>("expected");

    // Must equal the fallback that toDWORD passes to the conversion, or the rows expecting it
    // fail.
    const uint fallback = 0x7FFFFFFF;
    QTest::newRow("tenths") << QByteArray("230.4") << true << 2304u;
    // 49.95 is 499.5 tenths, which rounds to 500.
    QTest::newRow("rounds half up") << QByteArray("49.95") << true << 500u;
    // The leading zero does not make the number octal, which would give 61.
    QTest::newRow("units") << QByteArray("075") << false << 75u;
    QTest::newRow("trailing text ignored") << QByteArray("60.0Hz") << true << 600u;
    // Text without digits gives 0, while the dashes of the next two rows give the fallback.
    QTest::newRow("no digits converts to zero") << QByteArray("abc") << true << 0u;
    QTest::newRow("dashes") << QByteArray("--") << true << fallback;
    QTest::newRow("dashes with point") << QByteArray("--.-") << true << fallback;
    QTest::newRow("empty") << QByteArray("") << true << fallback;
    QTest::newRow("null") << QByteArray() << true << fallback;
    QTest::newRow("range error") << QByteArray("1e999") << false << fallback;
    QTest::newRow("not a number") << QByteArray("nan") << false << fallback;
    QTest::newRow("infinite") << QByteArray("inf") << false << fallback;
    // Negative readings round away from zero: -5.0 is -50, not -49.
    QTest::newRow("negative tenths") << QByteArray("-5.0") << true << uint(-50);
    // -2.25 is -22.5 tenths and becomes -23. The cast stores that as its unsigned 32-bit
    // equivalent.
    QTest::newRow("negative half") << QByteArray("-2.25") << true << uint(-23);
    // 4294967306 is 2^32 + 10, so 10 is left in the low 32 bits.
    QTest::newRow("low 32 bits") << QByteArray("4294967306") << false << 10u;
}

void TestLibUtils::toDWORD()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, tenths);
    QFETCH(uint, expected);
    // constData() of a null QByteArray points to an empty string, so the null row needs an
    // explicit nullptr to differ from the empty one.
    QCOMPARE(CLibUtils::toDWORD(text.isNull() ? nullptr : text.constData(), tenths, 0x7FFFFFFF),
             expected);
}

void TestLibUtils::formatString()
{
    QCOMPARE(CLibUtils::formatString("SS%s", "2"), std::string("SS2"));
    // Longer than any fixed buffer a formatter might use.
    const std::string longValue(5000, 'x');
    QCOMPARE(CLibUtils::formatString("MemW%s", longValue.c_str()), "MemW" + longValue);
    QCOMPARE(CLibUtils::formatString("%d-%s", 7, "a"), std::string("7-a"));
}

void TestLibUtils::copies()
{
    // The 'z' filling shows afterwards which bytes a copy has written.
    char buffer[6];
    std::memset(buffer, 'z', sizeof buffer);
    strcpy_s(buffer, 4, "abc");
    QCOMPARE(QByteArray(buffer, 4), QByteArray("abc\0", 4));
    QCOMPARE(buffer[4], 'z'); // nothing past the capacity

    std::memset(buffer, 'z', sizeof buffer);
    // Three characters fill the capacity of 3, so buffer holds no terminated string afterwards and
    // is compared by length.
    strcpy_s(buffer, 3, "abc");
    QCOMPARE(QByteArray(buffer, 4), QByteArray("abcz")); // no terminator, no overrun

    std::memset(buffer, 'z', sizeof buffer);
    strcpy_s(buffer, 5, "");
    // The whole capacity of 5 is zeroed, not just the first byte, and the sixth byte keeps its
    // 'z'.
    QCOMPARE(QByteArray(buffer, 6), QByteArray("\0\0\0\0\0z", 6));

    char whole[8];
    // Here the capacity comes from the array type. The array starts uninitialized, so the
    // terminator must come from the copy.
    strcpy_s(whole, "abc");
    QCOMPARE(QByteArray(whole), QByteArray("abc"));
}

void TestLibUtils::caseInsensitiveCompare()
{
    QCOMPARE(_stricmp("No Record", "no record"), 0);
    // Without case folding 'a' (97) would sort after 'A' (65) and the result would be positive.
    QVERIFY(_stricmp("abc", "ABD") < 0);
    QVERIFY(_stricmp("b", "A") > 0);
}

void TestLibUtils::tickIsMonotonicMilliseconds()
{
    const uint64_t first = GetTickCount();
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(120);
    const uint64_t second = GetTickCount();
    QVERIFY(second >= first + 100);
    // The timer starts just after the first tick is read, so the 20 ms allow for that gap and for
    // the tick's granularity.
    QVERIFY(second - first <= uint64_t(timer.elapsed()) + 20);
}

QTEST_GUILESS_MAIN(TestLibUtils)
#include "tst_libutils.moc"
