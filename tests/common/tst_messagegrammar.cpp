/*
 * Exercises the message grammar end to end: reading numbers, strings, identifiers, floats and
 * times, matching formats, dispatching commands and writing text back. Parser tests go through
 * runParse, which gives the parser a private copy of the input, a value array and a text area, and
 * returns results that outlive them. Time tests depend on the process time zone, a global that
 * ZoneGuard switches and restores, so a guard has to be in place before a local time is computed
 * or read. Dispatch tests observe their two handlers through shared counters and a shared string,
 * and reset what they count before they start. Several tests write a text and read it back, so
 * that writer and reader are held to the same rules.
 */
#include "EscapeSequence.h"
#include "LocalTimeBatch.h"
#include "MessageGrammar.h"

#include <QDateTime>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Sets the process time zone for the lifetime of the object.
class ZoneGuard
{
public:
    // Both members are read before TZ is overwritten, so the destructor can put back what was
    // there. Guards may be nested: locals are destroyed in reverse order, and the inner one
    // returns the zone of the outer one.
    explicit ZoneGuard(const char *zone)
        : previous(qgetenv("TZ")), hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library caches the zone rules, and localtime_r need not look at TZ again by
        // itself, so a changed variable has to be followed by tzset.
        tzset();
    }
    ~ZoneGuard()
    {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // did not exist is removed rather than set to empty text.
        if (hadPrevious)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous;
    // Needed beside previous because qgetenv returns an empty array both for an unset and for an
    // empty variable.
    bool hadPrevious;
};

// Milliseconds since 1970 for a local time, worked out by Qt so that the expected value does not
// come from the parser under test. It uses the zone in force at the moment of the call, so the
// zone has to be set first.
long long localMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime).toMSecsSinceEpoch();
}

// Days from 1 January 1970 to a proleptic Gregorian date, for UTC instants
// far outside QDateTime's range.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end of the year. January and
    // February therefore belong to the year before: 1 January 1970 is computed with y = 1969.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Division truncates towards zero, so negative years are
    // shifted by 399 first to round down: year -1 gives era -1 and not 0, which keeps yoe within 0
    // to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. The -3 turns into a large unsigned number, and the
    // addition wraps back to the month index, so March gives 0 and January 10. For 1 January this
    // is (153 * 10 + 2) / 5 + 0 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970. For 1 January 1970
    // era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// What a Parse call left behind. Text pointers inside values must not be followed, because the
// area handed to the parser is gone once runParse returns; use texts instead.
struct ParseResultData
{
    int result;
    std::vector<parameter> values;
    // The text at the cursor after the call, filled in whether or not the parse succeeded.
    std::string rest;
    std::vector<std::string> texts; // string/identifier values copied out
};

// Runs Parse once on its own copy of the input. Without an area the parser gets a null pointer,
// which lets a test check that string and identifier directives then fail while numbers still
// work.
ParseResultData runParse(const QByteArray &input, const char *format, bool withArea = true)
{
    QByteArray text = input;
    // Sized from the input, with 32 bytes to spare, so that an empty text still gets a usable
    // area.
    std::vector<char> area(size_t(text.size()) + 32);
    // One element more than the largest number of values, to leave room for the PARAM_END entry
    // that closes the list.
    parameter values[DISPATCH_MAX_VALUES + 1];
    char *cursor = text.data();
    char *areaCursor = area.data();
    ParseResultData out;
    out.result = Parse(&cursor, format, values, withArea ? &areaCursor : nullptr);
    out.rest = cursor;
    // The array is walked only after success, since the loop relies on the PARAM_END entry to
    // stop.
    if (out.result == 0) {
        for (int i = 0; values[i].type != PARAM_END; ++i) {
            out.values.push_back(values[i]);
            // Strings and identifiers are the two kinds whose text is copied, so the index in
            // texts equals the index in values only when no number or other value comes before.
            if (values[i].type == PARAM_STRING || values[i].type == PARAM_ID)
                out.texts.emplace_back(values[i].value.text);
        }
    }
    return out;
}

// Calls counted per handler, index 0 for firstHandler and 1 for secondHandler. The counts carry
// over from one test to the next, so a test sets them to zero before relying on them.
int handlerCalls[2];
std::string lastString;

// Returns the int behind context, or 7 without one, so a test can tell both that the handler's
// result came back and that the context pointer reached it. Its string is copied into lastString,
// which stays readable after the dispatch has ended.
int firstHandler(message_header *, parameter *values, void *context)
{
    ++handlerCalls[0];
    if (values[0].type == PARAM_STRING)
        lastString = values[0].value.text;
    return context ? *static_cast<int *>(context) : 7;
}

int secondHandler(message_header *, parameter *, void *)
{
    ++handlerCalls[1];
    // Differs from the 7 of firstHandler, so the result alone shows which row of a table ran.
    return 8;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot ending in _data
// first to fill the table for the test of the same name. The test then runs once per row, with
// QFETCH picking up columns by name and type.
class TestMessageGrammar : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void strings_data();
    void strings();
    void identifiers_data();
    void identifiers();
    void floats_data();
    void floats();
    void formats_data();
    void formats();
    void failedParseMovesNothing();
    void times_data();
    void times();
    void extremeTimeFieldsWrap_data();
    void extremeTimeFieldsWrap();
    void putTimeReadsBackAcrossSummerTime_data();
    void putTimeReadsBackAcrossSummerTime();
    void batchReadsAsMktime_data();
    void batchReadsAsMktime();
    void batchSeesZoneOfItsOwnTime();
    void dispatch();
    void dispatchLargeMessage();
    void dispatchSkipsFormatsWithTooManyValues();
    void putString();
    void putStringRoundTripsEveryByte();
    void nestedQuoting();
    void commandWriters();
    void headers();
    void listReaders();
    void characterHelpers();
};

void TestMessageGrammar::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("negative hex") << QByteArray("-0x1F") << true << -31LL << QByteArray("");
    QTest::newRow("binary") << QByteArray("0b101") << true << 5LL << QByteArray("");
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7LL << QByteArray("");
    // A prefix counts only when a digit of its base follows. Otherwise the leading 0 is the whole
    // number and the letter is left for whatever comes next.
    QTest::newRow("0x alone") << QByteArray("0x") << true << 0LL << QByteArray("x");
    QTest::newRow("0x no digit") << QByteArray("0xG") << true << 0LL << QByteArray("xG");
    QTest::newRow("0b no digit") << QByteArray("0b2") << true << 0LL << QByteArray("b2");
    QTest::newRow("lone minus") << QByteArray("-") << false << 0LL << QByteArray();
    QTest::newRow("leading plus") << QByteArray("+5") << false << 0LL << QByteArray();
    QTest::newRow("minus then blank") << QByteArray("- 5") << false << 0LL << QByteArray();
    QTest::newRow("digits then letters") << QByteArray("12ab") << true << 12LL << QByteArray("ab");
    QTest::newRow("blanks before") << QByteArray(" \t\r\n42") << true << 42LL << QByteArray("");
    // The text is 2^64 + 1, so accumulation modulo 2^64 leaves 1; too many digits are not an
    // error.
    QTest::newRow("20 digits wrap")
        << QByteArray("18446744073709551617") << true << 1LL << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << false << 0LL << QByteArray();
}

void TestMessageGrammar::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, value);
    QFETCH(QByteArray, rest);

    char *cursor = text.data();
    // A start value that no row expects, so a reader reporting success without storing a number is
    // noticed.
    long long read = -999;
    QCOMPARE(GetNumber(&cursor, &read) == 0, ok);
    if (ok) {
        QCOMPARE(read, value);
        QCOMPARE(QByteArray(cursor), rest);
    } else {
        // QCOMPARE on char pointers compares the texts they point to. A cursor that had advanced
        // would see a shorter text, so this still proves that a failed read consumed nothing.
        QCOMPARE(cursor, text.data());
    }
}

void TestMessageGrammar::strings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("empty") << QByteArray("\"\"") << true << QByteArray("") << QByteArray("");
    QTest::newRow("escaped quote")
        << QByteArray("\"a\\\"b\",x") << true << QByteArray("a\"b") << QByteArray(",x");
    QTest::newRow("two backslashes")
        << QByteArray("\"a\\\\b\"") << true << QByteArray("a\\b") << QByteArray("");
    // Nine escapes in one string, among them \e for 0x1b and \z for 0x1a, which C++ string
    // literals do not define in standard form.
    QTest::newRow("escape letters")
        << QByteArray("\"\\a\\b\\e\\f\\n\\r\\t\\v\\z\"") << true
        << QByteArray("\x07\x08\x1b\x0c\n\r\t\x0b\x1a") << QByteArray("");
    // A backslash before a letter without a meaning of its own is dropped and the letter kept, so
    // it does not make the string invalid.
    QTest::newRow("unlisted escape")
        << QByteArray("\"\\c\"") << true << QByteArray("c") << QByteArray("");
    QTest::newRow("utf-8 passes") << QByteArray("\"\xe6\x97\xa5\xe6\x9c\xac\"") << true
                                  << QByteArray("\xe6\x97\xa5\xe6\x9c\xac") << QByteArray("");
    QTest::newRow("blank before quote")
        << QByteArray("  \"v\"") << true << QByteArray("v") << QByteArray("");
    QTest::newRow("unterminated") << QByteArray("\"abc") << false << QByteArray() << QByteArray();
    // The backslash has no character to escape, so the reader must stop at the terminator and fail
    // rather than step over it.
    QTest::newRow("backslash at end")
        << QByteArray("\"abc\\") << false << QByteArray() << QByteArray();
    QTest::newRow("no quote") << QByteArray("abc") << false << QByteArray() << QByteArray();
}

void TestMessageGrammar::strings()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, rest);

    const ParseResultData r = runParse(text, "%s");
    QCOMPARE(r.result == 0, ok);
    if (ok) {
        QCOMPARE(r.values.size(), size_t(1));
        QCOMPARE(r.values[0].type, int(PARAM_STRING));
        QCOMPARE(QByteArray(r.texts[0].c_str()), value);
        QCOMPARE(QByteArray(r.rest.c_str()), rest);
    }
}

void TestMessageGrammar::identifiers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("rest");

    // Blanks before an identifier are skipped, while the blank after it ends the name and stays
    // unread.
    QTest::newRow("plain") << QByteArray(" abc_1 x") << true << QByteArray("abc_1")
                           << QByteArray(" x");
    QTest::newRow("hyphen ends") << QByteArray("ab-c") << true << QByteArray("ab")
                                 << QByteArray("-c");
    QTest::newRow("leading digit") << QByteArray("1abc") << false << QByteArray() << QByteArray();
    // Underscores and digits may appear inside a name, as abc_1 shows, but neither may start one.
    QTest::newRow("leading underscore")
        << QByteArray("_a") << false << QByteArray() << QByteArray();
}

void TestMessageGrammar::identifiers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, rest);

    const ParseResultData r = runParse(text, "%i");
    QCOMPARE(r.result == 0, ok);
    if (ok) {
        QCOMPARE(r.values[0].type, int(PARAM_ID));
        QCOMPARE(QByteArray(r.texts[0].c_str()), value);
        QCOMPARE(QByteArray(r.rest.c_str()), rest);
    }
}

void TestMessageGrammar::floats_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("pi") << QByteArray("3.14") << true << 3.14 << QByteArray("");
    // The integer part here is zero and cannot carry the sign itself, so the minus has to be
    // remembered separately or the result would be 0.5.
    QTest::newRow("negative") << QByteArray("-0.5") << true << -0.5 << QByteArray("");
    QTest::newRow("quarter") << QByteArray(" -0.25") << true << -0.25 << QByteArray("");
    QTest::newRow("five point zero") << QByteArray("5.0") << true << 5.0 << QByteArray("");
    // Reading ends after the fraction digits. The value is 1.5 and not 1500, and e3 is left for
    // the rest of the format.
    QTest::newRow("exponent not read") << QByteArray("1.5e3") << true << 1.5 << QByteArray("e3");
    QTest::newRow("no point") << QByteArray("3") << false << 0.0 << QByteArray();
    QTest::newRow("no integer part") << QByteArray(".5") << false << 0.0 << QByteArray();
    QTest::newRow("no fraction digit") << QByteArray("5.") << false << 0.0 << QByteArray();
}

void TestMessageGrammar::floats()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(QByteArray, rest);

    const ParseResultData r = runParse(text, "%f");
    QCOMPARE(r.result == 0, ok);
    if (ok) {
        QCOMPARE(r.values[0].type, int(PARAM_FLOAT));
        // For doubles QCOMPARE allows a small relative difference, so a value such as 3.14 need
        // not match to the last bit.
        QCOMPARE(r.values[0].value.real, value);
        QCOMPARE(QByteArray(r.rest.c_str()), rest);
    }
}

void TestMessageGrammar::formats_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("withArea");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("blanks before values")
        << QByteArray("  SET_RETARD( UPSController,  500,\t\"CMD()\")")
        << QByteArray("SET_RETARD(%i,%n,%s)") << true << true << 3 << QByteArray("");
    // Blanks are skipped in front of a value but not in front of a literal character, so the comma
    // has to follow the identifier directly.
    QTest::newRow("blank before comma fails")
        << QByteArray("SET_RETARD(UPSController ,500,\"x\")") << QByteArray("SET_RETARD(%i,%n,%s)")
        << true << false << 0 << QByteArray();
    // Even with nothing to match, leading blanks of the text are consumed, which leaves the cursor
    // on abc.
    QTest::newRow("empty format") << QByteArray("   abc") << QByteArray("") << true << true << 0
                                  << QByteArray("abc");
    // A format matches as a prefix and does not have to use up the text. A short command name
    // therefore also matches a longer one that starts the same way, which makes the row order of a
    // dispatch table matter.
    QTest::newRow("trailing text is left")
        << QByteArray("GET_SCRIPT_LIST_ALL()") << QByteArray("GET_SCRIPT_LIST") << true << true << 0
        << QByteArray("_ALL()");
    QTest::newRow("percent literal")
        << QByteArray("50%") << QByteArray("%n%%") << true << true << 1 << QByteArray("");
    // %b accepts blanks without producing a value, so one value is counted for three directives.
    // The second %b is what lets the literal bracket match after the blank.
    QTest::newRow("optional blanks") << QByteArray("[  Section ]rest") << QByteArray("[%b%i%b]")
                                     << true << true << 1 << QByteArray("rest");
    QTest::newRow("unknown directive")
        << QByteArray("5") << QByteArray("%q") << true << false << 0 << QByteArray();
    QTest::newRow("percent at end")
        << QByteArray("5") << QByteArray("%n%") << true << false << 0 << QByteArray();
    // String and identifier values need somewhere to put their text, so without an area these
    // directives fail, whereas number directives carry on.
    QTest::newRow("null area with string")
        << QByteArray("\"x\"") << QByteArray("%s") << false << false << 0 << QByteArray();
    QTest::newRow("null area with identifier")
        << QByteArray("abc") << QByteArray("%i") << false << false << 0 << QByteArray();
    QTest::newRow("null area numbers only")
        << QByteArray("(1,2)") << QByteArray("(%n,%n)") << false << true << 2 << QByteArray("");
    QTest::newRow("reply form") << QByteArray("RES_SET_RETARD{0}{\"a\"}")
                                << QByteArray("RES_SET_RETARD{%n}{%s}") << true << true << 2
                                << QByteArray("");
}

void TestMessageGrammar::formats()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, format);
    QFETCH(bool, withArea);
    QFETCH(bool, ok);
    QFETCH(int, valueCount);
    QFETCH(QByteArray, rest);

    const ParseResultData r = runParse(text, format.constData(), withArea);
    QCOMPARE(r.result == 0, ok);
    if (ok) {
        QCOMPARE(int(r.values.size()), valueCount);
        QCOMPARE(QByteArray(r.rest.c_str()), rest);
    }
}

void TestMessageGrammar::failedParseMovesNothing()
{
    // The string is read successfully before x fails as a number, so the parser has already
    // advanced in both text and area and must take both steps back.
    QByteArray text("CMD(\"abc\",x)");
    char area[64];
    char *cursor = text.data();
    char *areaCursor = area;
    parameter values[4];
    QCOMPARE(Parse(&cursor, "CMD(%s,%n)", values, &areaCursor), -1);
    QCOMPARE(cursor, text.data());
    // The cast turns the array into a pointer, because QCOMPARE wants the same type on both sides.
    QCOMPARE(areaCursor, static_cast<char *>(area));

    // Several parses fill one area in turn.
    QByteArray two("\"one\" \"two\"");
    cursor = two.data();
    QCOMPARE(Parse(&cursor, "%s", values, &areaCursor), 0);
    char *first = values[0].value.text;
    QCOMPARE(Parse(&cursor, "%s", values, &areaCursor), 0);
    QCOMPARE(QByteArray(first), QByteArray("one"));
    QCOMPARE(QByteArray(values[0].value.text), QByteArray("two"));
    // Each text takes its three characters and a terminator, so two of them move the area cursor
    // by 8.
    QCOMPARE(areaCursor, area + 8);
}

void TestMessageGrammar::times_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("expected");

    // Berlin changes between summer and winter time and Tokyo does not, so a reading that applied
    // one fixed offset all year would fail in the Berlin rows.
    const char *zones[] = {"Europe/Berlin", "Asia/Tokyo"};
    for (const char *zone : zones) {
        // Needed while the rows are built, because localMs works in the current zone. The guard
        // ends with the loop pass, so the zone name is stored in the row and set again by the
        // test.
        ZoneGuard guard(zone);
        const QByteArray z(zone);
        // 2016 is a leap year with 29 days in February, so day 30 becomes 1 March.
        QTest::addRow("%s 30 February carries over", zone)
            << z << QByteArray("2016-02-30 10:00:00.000") << QByteArray("%t") << true
            << qlonglong(localMs(2016, 3, 1, 10));
        QTest::addRow("%s summer instant", zone)
            << z << QByteArray("2024-07-15 13:45:10.250") << QByteArray("%t") << true
            << qlonglong(localMs(2024, 7, 15, 13, 45, 10, 250));
        QTest::addRow("%s winter instant", zone)
            << z << QByteArray("2024-01-15 08:00:00.000") << QByteArray("%t") << true
            << qlonglong(localMs(2024, 1, 15, 8));
        // The digits after the point are a plain number of milliseconds and not a decimal
        // fraction: .5 means 5 ms, not 500.
        QTest::addRow("%s millisecond field as read", zone)
            << z << QByteArray("2020-05-01 00:00:00.5") << QByteArray("%t") << true
            << qlonglong(localMs(2020, 5, 1) + 5);
        QTest::addRow("%s two spaces", zone)
            << z << QByteArray("2020-05-01  12:00:00.000") << QByteArray("%t") << true
            << qlonglong(localMs(2020, 5, 1, 12));
        QTest::addRow("%s no milliseconds", zone)
            << z << QByteArray("2020-05-01 12:00:00") << QByteArray("%t") << false << 0LL;
        QTest::addRow("%s T separator", zone)
            << z << QByteArray("2020-05-01T12:00:00.000") << QByteArray("%t") << false << 0LL;
        QTest::addRow("%s date", zone) << z << QByteArray("2016-1-2") << QByteArray("%d") << true
                                       << qlonglong(localMs(2016, 1, 2));
        QTest::addRow("%s summer date", zone) << z << QByteArray("2024-08-01") << QByteArray("%d")
                                              << true << qlonglong(localMs(2024, 8, 1));
    }
}

void TestMessageGrammar::times()
{
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, format);
    QFETCH(bool, ok);
    QFETCH(qlonglong, expected);

    ZoneGuard guard(zone.constData());
    const ParseResultData r = runParse(text, format.constData());
    QCOMPARE(r.result == 0, ok);
    if (ok)
        QCOMPARE(qlonglong(r.values[0].value.number), expected);
}

// Fields at the ends of the number range: the result wraps modulo 2^64 and
// each field keeps its low 32 bits, with no signed overflow on the way (the
// sanitizer pass fails on one).
void TestMessageGrammar::extremeTimeFieldsWrap_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<qlonglong>("expected");

    const long long dayMs = 86400000LL;
    // Brings an unsigned result back to the signed type of the column. The sums and products are
    // formed unsigned because their wrapping is defined, while a signed overflow would be
    // undefined behaviour in the test itself.
    const auto wrap = [](unsigned long long v) { return qlonglong(static_cast<long long>(v)); };
    // The low 32 bits of -2^63 are all zero, so the year becomes 0. Its first day is number
    // -719528, which gives -62167219200000 ms.
    QTest::newRow("lowest year reads as year 0")
        << QByteArray("-9223372036854775808-01-01") << QByteArray("%d")
        << qlonglong(daysFromCivil(0, 1, 1) * dayMs);
    // The month becomes 0 in the same way, and month 0 of 2020 is December 2019.
    QTest::newRow("lowest month reads as month 0")
        << QByteArray("2020--9223372036854775808-01") << QByteArray("%d")
        << qlonglong(daysFromCivil(2019, 12, 1) * dayMs);
    QTest::newRow("year beyond the millisecond range")
        << QByteArray("2147483647-01-01 00:00:00.000") << QByteArray("%t")
        << wrap(static_cast<unsigned long long>(daysFromCivil(2147483647, 1, 1)) *
                static_cast<unsigned long long>(dayMs));
    // One second plus 2^63 - 1 ms passes the top of the signed range and comes out as -2^63 + 999.
    QTest::newRow("highest millisecond field")
        << QByteArray("1970-01-01 00:00:01.9223372036854775807") << QByteArray("%t")
        << wrap(1000ULL + 9223372036854775807ULL);
    // One second before 1970 is -1000 ms. Taking away another 2^63 wraps round to the positive
    // value 2^63 - 1000.
    QTest::newRow("lowest millisecond field")
        << QByteArray("1969-12-31 23:59:59.-9223372036854775808") << QByteArray("%t")
        << wrap(0ULL - 1000ULL + 9223372036854775808ULL);
    // 4294967297 is 2^32 + 1 and keeps 1 as the hour, while -4294967296 keeps 0 as the seconds, so
    // the result is one hour, or 3600000 ms.
    QTest::newRow("fields wider than 32 bits keep their low bits")
        << QByteArray("1970-01-01 4294967297:0:-4294967296.0") << QByteArray("%t")
        << qlonglong(3600000LL);
}

void TestMessageGrammar::extremeTimeFieldsWrap()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, format);
    QFETCH(qlonglong, expected);

    // In UTC there is no offset to add, so the expected values can come straight from day numbers.
    ZoneGuard guard("UTC");
    const ParseResultData r = runParse(text, format.constData());
    QCOMPARE(r.result, 0);
    QCOMPARE(qlonglong(r.values[0].value.number), expected);
}

void TestMessageGrammar::putTimeReadsBackAcrossSummerTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qlonglong>("utcMs");
    QTest::addColumn<QByteArray>("text");

    // 1 July 2024 10:00:00.123 UTC
    const qlonglong summer = 1719828000123LL;
    // 15 January 2024 10:00:00.000 UTC
    const qlonglong winter = 1705312800000LL;
    // The same UTC hour, 10:00, is 12:00 in the Berlin summer and 11:00 in winter, so the two rows
    // catch an offset taken from the wrong half of the year.
    QTest::newRow("berlin summer")
        << QByteArray("Europe/Berlin") << summer << QByteArray("2024-07-01 12:00:00.123");
    QTest::newRow("berlin winter")
        << QByteArray("Europe/Berlin") << winter << QByteArray("2024-01-15 11:00:00.000");
    QTest::newRow("tokyo summer") << QByteArray("Asia/Tokyo") << summer
                                  << QByteArray("2024-07-01 19:00:00.123");
    QTest::newRow("tokyo epoch") << QByteArray("Asia/Tokyo") << 0LL
                                 << QByteArray("1970-01-01 09:00:00.000");
}

void TestMessageGrammar::putTimeReadsBackAcrossSummerTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(qlonglong, utcMs);
    QFETCH(QByteArray, text);

    ZoneGuard guard(zone.constData());
    char buffer[64];
    char *out = buffer;
    QCOMPARE(PutTime(utcMs, &out), 0);
    // The writer leaves its cursor on the terminator, so a following writer continues the text by
    // overwriting it.
    QCOMPARE(*out, '\0');
    QCOMPARE(QByteArray(buffer), text);

    // The text carries no zone, so reading it back gives the same instant only while the same
    // guard is in force.
    char *in = buffer;
    long long read = 0;
    QCOMPARE(GetTime(&in, &read), 0);
    QCOMPARE(qlonglong(read), utcMs);
}

void TestMessageGrammar::batchReadsAsMktime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");

    QTest::newRow("berlin spring") << QByteArray("Europe/Berlin") << QDate(2024, 3, 31);
    QTest::newRow("berlin autumn") << QByteArray("Europe/Berlin") << QDate(2024, 10, 27);
    QTest::newRow("new york spring") << QByteArray("America/New_York") << QDate(2024, 3, 10);
    // Clocks here move by 30 minutes, so code that assumes a shift of a full hour fails on this
    // row.
    QTest::newRow("lord howe half hour") << QByteArray("Australia/Lord_Howe") << QDate(2024, 4, 7);
    QTest::newRow("kolkata, no change") << QByteArray("Asia/Kolkata") << QDate(2024, 2, 29);
    QTest::newRow("utc year end") << QByteArray("UTC") << QDate(2023, 12, 31);
}

// Whether a local time names two instants (the repeated hour of an autumn
// change): mktime itself answers such a time by its own earlier calls.
bool ambiguousLocalTime(int y, int mo, int d, int h, int mi)
{
    // Converts the time under a forced summer or winter reading and reports whether it comes back
    // unchanged. A reading that does not apply is shifted by mktime: noon in July taken as winter
    // time in Berlin comes back as 13:00.
    const auto at = [&](int dst, time_t *seconds) {
        struct tm t = {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_isdst = dst;
        *seconds = std::mktime(&t);
        struct tm back = {};
        localtime_r(seconds, &back);
        return back.tm_hour == h && back.tm_min == mi && back.tm_mday == d;
    };
    time_t winter = 0;
    time_t summer = 0;
    // Both readings must hold and name different instants. For 02:30 in Berlin on 27 October 2024
    // they are 00:30 and 01:30 UTC. In the skipped hour of spring neither reading comes back
    // unchanged, so those times are not reported and stay in the comparison.
    return at(0, &winter) && at(1, &summer) && winter != summer;
}

// Every minute of the day of a change and of the days around it, the hour
// that does not exist and fields out of their ranges read alike with and
// without a batch. Times of a repeated hour are left out: local time cannot
// tell them apart.
void TestMessageGrammar::batchReadsAsMktime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);

    ZoneGuard guard(zone.constData());
    // Works on a copy because GetTime needs a writable cursor, which lets the same text be read
    // twice. A refused text is reported as -1.
    const auto read = [](const QByteArray &text) {
        QByteArray copy = text;
        char *in = copy.data();
        long long value = 0;
        return GetTime(&in, &value) == 0 ? value : -1;
    };
    QList<QByteArray> texts;
    for (QDate d = day.addDays(-1); d <= day.addDays(1); d = d.addDays(1)) {
        // Seconds and milliseconds vary with the minute to cover those fields too. For Berlin in
        // autumn the three days give 4320 minutes, of which the 60 repeated ones are dropped.
        for (int minute = 0; minute < 24 * 60; ++minute)
            if (!ambiguousLocalTime(d.year(), d.month(), d.day(), minute / 60, minute % 60))
                texts << QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(),
                                           d.month(), d.day(), minute / 60, minute % 60,
                                           (minute * 7) % 60, minute % 1000)
                             .toLatin1();
    }
    // Fields past their limits: 02:75:61 adds up to 03:16:01, and day 32 at 24:00 carries into the
    // next month, for March 2024 to 2 April at 00:00.
    texts << QString::asprintf("%04d-%02d-%02d 02:75:61.000", day.year(), day.month(), day.day())
                 .toLatin1()
          << QString::asprintf("%04d-%02d-32 24:00:00.000", day.year(), day.month()).toLatin1();
    // The reference readings have to be finished before the batch is created, since from then on
    // GetTime calls in this scope run within it.
    QList<long long> plain;
    for (const QByteArray &text : texts)
        plain << read(text);
    LocalTimeBatch batch;
    for (int i = 0; i < texts.size(); ++i) {
        if (read(texts[i]) != plain[i])
            QFAIL(texts[i].constData());
    }
}

// A batch takes the zone as it was when it began converting; the next batch
// and a conversion outside any batch see a change.
void TestMessageGrammar::batchSeesZoneOfItsOwnTime()
{
    const QByteArray text = "2024-07-01 12:00:00.000";
    const auto read = [&] {
        QByteArray copy = text;
        char *in = copy.data();
        long long value = 0;
        GetTime(&in, &value);
        return value;
    };
    // The later guard is destroyed first and brings Berlin back, and this one then restores the
    // zone the process had before.
    ZoneGuard berlin("Europe/Berlin");
    {
        LocalTimeBatch batch;
        // 12:00 in Berlin in July is 10:00 UTC. The inner block ends the batch before the zone
        // changes.
        QCOMPARE(qlonglong(read()), 1719828000000LL);
    }
    ZoneGuard tokyo("Asia/Tokyo");
    // The same text in Tokyo is 03:00 UTC, 25200000 ms or seven hours earlier, first without a
    // batch and then within a new one.
    QCOMPARE(qlonglong(read()), 1719802800000LL);
    LocalTimeBatch batch;
    QCOMPARE(qlonglong(read()), 1719802800000LL);
}

void TestMessageGrammar::dispatch()
{
    // The order of the rows is part of the test: the shorter name comes first and is a prefix of
    // the longer one. The null row ends the table.
    dispatch_table_elem table[] = {
        {"GET_SCRIPT_LIST", firstHandler},
        {"GET_SCRIPT_LIST_ALL", secondHandler},
        {"SET(%s)", firstHandler},
        {nullptr, nullptr},
    };
    dispatch_table_elem empty[] = {{nullptr, nullptr}};

    QByteArray text("GET_SCRIPT_LIST_ALL()");
    char *cursor = text.data();
    handlerCalls[0] = handlerCalls[1] = 0;

    // A missing table and one holding only the end row both give -1, with no handler called.
    QCOMPARE(Dispatch(nullptr, nullptr, &cursor, nullptr), -1);
    QCOMPARE(Dispatch(empty, nullptr, &cursor, nullptr), -1);
    QCOMPARE(handlerCalls[0] + handlerCalls[1], 0);

    // Both rows match; only the first runs and its result comes back.
    QCOMPARE(Dispatch(table, nullptr, &cursor, nullptr), 7);
    QCOMPARE(handlerCalls[0], 1);
    QCOMPARE(handlerCalls[1], 0);
    // Dispatch leaves the caller's cursor at the start of the message even after a match, which is
    // why the same text can be dispatched again.
    QCOMPARE(cursor, text.data());

    QByteArray none("UNKNOWN()");
    cursor = none.data();
    QCOMPARE(Dispatch(table, nullptr, &cursor, nullptr), -1);
    QCOMPARE(handlerCalls[0], 1);

    int context = 42;
    QByteArray set("SET(\"a\\\"b\")");
    cursor = set.data();
    // The handler's return value, read through the context pointer, is passed on unchanged. The
    // string it saw already had its escapes removed.
    QCOMPARE(Dispatch(table, nullptr, &cursor, &context), 42);
    QCOMPARE(lastString, std::string("a\"b"));
}

void TestMessageGrammar::dispatchLargeMessage()
{
    // Far more string data than the usual 64 KiB value area.
    const std::string payload(200000, 'x');
    // encode supplies the surrounding quotes. The quote and backslash at the end are escaped on
    // the way in, so a text cut short or left escaped would show in the comparison.
    const std::string message = "SET(" + EscapeSequence::encode(payload + "\"\\") + ")";
    dispatch_table_elem table[] = {{"SET(%s)", firstHandler}, {nullptr, nullptr}};
    std::vector<char> text(message.begin(), message.end());
    text.push_back('\0');
    char *cursor = text.data();
    lastString.clear();
    QCOMPARE(Dispatch(table, nullptr, &cursor, nullptr), 7);
    QCOMPARE(lastString.size(), payload.size() + 2);
    QCOMPARE(lastString, payload + "\"\\");
}

void TestMessageGrammar::dispatchSkipsFormatsWithTooManyValues()
{
    std::string format = "F(";
    std::string text = "F(";
    // Builds a format with one value more than the limit and a text that fits it, so that only the
    // number of values can keep the handler from running.
    for (int i = 0; i < DISPATCH_MAX_VALUES + 1; ++i) {
        format += i ? ",%n" : "%n";
        text += i ? ",1" : "1";
    }
    format += ")";
    text += ")";
    // The table holds a pointer into format, so that string must not change or go away while the
    // table is in use.
    dispatch_table_elem table[] = {{format.c_str(), secondHandler}, {nullptr, nullptr}};
    handlerCalls[1] = 0;
    char *cursor = text.data();
    QCOMPARE(Dispatch(table, nullptr, &cursor, nullptr), -1);
    QCOMPARE(handlerCalls[1], 0);
}

void TestMessageGrammar::putString()
{
    char text[] = "a\tb\"c\\d";
    char buffer[64];
    char *out = buffer;
    QCOMPARE(PutString(text, &out), 0);
    QCOMPARE(QByteArray(buffer), QByteArray("\"a\\tb\\\"c\\\\d\""));
    QCOMPARE(*out, '\0');
    QCOMPARE(out, buffer + std::strlen(buffer));

    char emptyText[] = "";
    out = buffer;
    PutString(emptyText, &out);
    QCOMPARE(QByteArray(buffer), QByteArray("\"\""));

    // The length is given explicitly so that the string really contains a zero byte. Encoding
    // stops there and drops cd.
    QCOMPARE(EscapeSequence::encode(std::string("ab\0cd", 5)), std::string("\"ab\""));
}

void TestMessageGrammar::putStringRoundTripsEveryByte()
{
    std::string all;
    // Starts at 1 because a zero byte ends the text. Values from 128 up become negative where char
    // is signed, so the loop also catches a table indexed with a plain char.
    for (int c = 1; c < 256; ++c)
        all += char(c);
    const std::string quoted = EscapeSequence::encode(all);
    // Bounds the growth of an encoded text: for these 255 bytes the limit is 513, enough for two
    // characters per byte and the two quotes.
    QVERIFY(quoted.size() <= all.size() * 2 + 3);
    const ParseResultData r = runParse(QByteArray::fromStdString(quoted), "%s");
    QCOMPARE(r.result, 0);
    QCOMPARE(r.texts[0], all);
    QVERIFY(r.rest.empty());
}

void TestMessageGrammar::nestedQuoting()
{
    // A command that itself holds a quoted string with quotes inside. Encoding it adds one level
    // of escapes, and each parse must remove exactly one level, or the inner command would no
    // longer parse.
    const std::string inner = "SET_NAME(\"a \\\"b\\\"\")";
    const std::string outer = EscapeSequence::encode(inner);
    const ParseResultData r = runParse(QByteArray::fromStdString(outer), "%s");
    QCOMPARE(r.result, 0);
    QCOMPARE(r.texts[0], inner);
    const ParseResultData innerParsed =
        runParse(QByteArray::fromStdString(r.texts[0]), "SET_NAME(%s)");
    QCOMPARE(innerParsed.result, 0);
    QCOMPARE(innerParsed.texts[0], std::string("a \"b\""));
}

void TestMessageGrammar::commandWriters()
{
    char buffer[256];
    char *out = buffer;
    char name[] = "SET_RETARD";
    char id[] = "UPSController";
    char command[] = "GET_STATUS()";
    // The command name comes first, and the parameter writers then add to it through the same
    // cursor. No closing call is made: the text already ends with its parenthesis after the last
    // parameter.
    QCOMPARE(SetCommand(name, &out), 0);
    QCOMPARE(SetIDParam(id, &out), 0);
    QCOMPARE(SetNumberParam(-500, &out), 0);
    QCOMPARE(SetStringParam(command, &out), 0);
    QCOMPARE(QByteArray(buffer), QByteArray("SET_RETARD(UPSController,-500,\"GET_STATUS()\")"));

    ZoneGuard guard("Asia/Tokyo");
    out = buffer;
    SetCommand(name, &out);
    QCOMPARE(SetTimeParam(0, &out), 0);
    QCOMPARE(QByteArray(buffer), QByteArray("SET_RETARD(1970-01-01 09:00:00.000)"));

    char bad[] = "a-b";
    char before[] = "X()";
    out = buffer;
    SetCommand(before, &out);
    char *kept = out;
    // A hyphen cannot be part of an identifier, so the writer refuses the name and leaves the
    // cursor where the next parameter would go.
    QCOMPARE(SetIDParam(bad, &out), -1);
    QCOMPARE(out, kept);

    char noParen[] = "ABC";
    out = buffer;
    char *p = buffer;
    PutID(noParen, &p);
    out = p;
    // A delimiter can be added only to a command with parentheses, and the text before the cursor
    // is a bare name.
    QCOMPARE(SetParamDelimiter(&out), -1);
}

void TestMessageGrammar::headers()
{
    char sender[] = "UPSController";
    char receiver[] = "EventLogComponent";
    message_header header;
    CreateHeader(sender, receiver, 1719828000123LL, -3, &header);
    message_header reply;
    CreateReplyHeader(&header, &reply);
    // A reply goes back to where the message came from, so sender and receiver change places.
    QCOMPARE(QByteArray(reply.sender), QByteArray(receiver));
    QCOMPARE(QByteArray(reply.receiver), QByteArray(sender));

    char buffer[256];
    char *out = buffer;
    QCOMPARE(SetHeader(&header, &out), 0);
    QVERIFY(QByteArray(buffer).endsWith(",-3]:"));

    char area[128];
    char *areaCursor = area;
    char *in = buffer;
    message_header parsed;
    // Reads back the header just written, so that names, milliseconds and the negative number all
    // have to survive the trip through text.
    QCOMPARE(ParseMessageHeader(&in, &parsed, &areaCursor), 0);
    QCOMPARE(QByteArray(parsed.sender), QByteArray(sender));
    QCOMPARE(QByteArray(parsed.receiver), QByteArray(receiver));
    QCOMPARE(qlonglong(parsed.time), 1719828000123LL);
    QCOMPARE(qlonglong(parsed.number), -3LL);

    char badSender[] = "UPS Controller";
    header.sender = badSender;
    out = buffer;
    QCOMPARE(SetHeader(&header, &out), -1);
    // The blank makes the sender an invalid identifier, and a refused header must not leave the
    // cursor moved.
    QCOMPARE(out, static_cast<char *>(buffer));
    header.sender = nullptr;
    QCOMPARE(SetHeader(&header, &out), -1);
}

void TestMessageGrammar::listReaders()
{
    QByteArray text(" (4294967295,2024-01-02) (7,2024-01-03)x");
    char area[64];
    char *areaCursor = area;
    char *cursor = text.data();
    list_sample samples[4];
    QCOMPARE(ParseRespList(&cursor, samples, 4, &areaCursor), 2);
    // The list reader reports the number of entries and leaves the cursor alone, unlike
    // ParseResult below, which moves past what it read.
    QCOMPARE(cursor, text.data());
    QCOMPARE(qlonglong(samples[0].number), -1LL); // low 32 bits, sign-extended
    QCOMPARE(qlonglong(samples[1].number), 7LL);
    QCOMPARE(qlonglong(samples[1].date), qlonglong(localMs(2024, 1, 3)));
    // Starts again from the first entry and stops at the capacity of 1, although a second entry
    // follows.
    QCOMPARE(ParseRespList(&cursor, samples, 1, &areaCursor), 1);

    QByteArray result("  (-2)rest");
    cursor = result.data();
    int value = 0;
    QCOMPARE(ParseResult(&cursor, &value), 0);
    QCOMPARE(value, -2);
    QCOMPARE(QByteArray(cursor), QByteArray("rest"));
}

void TestMessageGrammar::characterHelpers()
{
    QCOMPARE(ToNum('7'), 7);
    QCOMPARE(ToNum('a'), 10);
    // Letters continue after the digits, in either case, so a is 10 and Z is 10 + 25 = 35. A
    // caller has to compare the result with its base.
    QCOMPARE(ToNum('Z'), 35);
    QCOMPARE(ToNum('_'), -1);
    QCOMPARE(ToUpper('q'), int('Q'));
    QCOMPARE(ToUpper('1'), int('1'));
    QVERIFY(IsHex('f') && IsHex('F') && !IsHex('g'));
    QVERIFY(IsDelimiter(',') && IsDelimiter('\0') && !IsDelimiter(' '));
    QCOMPARE(DecodeEscapeSequence('z'), 26);
    QCOMPARE(DecodeEscapeSequence('q'), int('q'));
    QCOMPARE(EncodeEscapeSequence(27), int('e'));
    // Zero means that the character needs no escape, whereas 27 gives the letter to write after
    // the backslash.
    QCOMPARE(EncodeEscapeSequence('x'), 0);

    QByteArray digits("1010z");
    char *cursor = digits.data();
    long long value = 0, count = 0;
    // Reads digits of the given base until one does not fit: 1010 in base 2 is 8 + 2 = 10, from
    // four digits. The count lets a caller tell a zero from no digits at all.
    QCOMPARE(GetValue(&cursor, 2, &value, &count), 0);
    QCOMPARE(value, 10LL);
    QCOMPARE(count, 4LL);
    QCOMPARE(*cursor, 'z');
}

// Provides a main without an application object, which is enough because the tests need no event
// loop. The moc file is included below because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_APPLESS_MAIN(TestMessageGrammar)
#include "tst_messagegrammar.moc"
