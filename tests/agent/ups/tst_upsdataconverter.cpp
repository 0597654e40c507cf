/*
 * Pins down how delays travel between seconds and the short texts a UPS accepts, and how the
 * marker for missing values is replaced. An attribute steers the conversion: its flags allow the
 * seconds form ":5" and the tenths form ".5", its size limits the length of the text, its type
 * must be minutes, and its value gives the range of whole minutes. The round-trip test ties the
 * three delay methods together by sending each listed value to the UPS form and back.
 */
#include "UPSDataConverter.h"

#include <QtTest>

#include <cstring>

namespace {
// The readable and writable bits are added here, so the rows pass just the flags for the seconds
// and tenths forms. The defaults describe two-character values from 0 to 30 minutes.
UPS_ATTRIBUTE minuteAttribute(uint32_t flag, uint32_t size = 2, const char *value = "00,30",
                              uint32_t type = UPS_ATTRIBUTE::UPS_VALUE_MINUTES)
{
    UPS_ATTRIBUTE a;
    std::memset(&a, 0, sizeof a);
    a.flag = flag | 0x3;
    a.size = size;
    a.type = type;
    std::strncpy(a.value, value, sizeof a.value - 1);
    return a;
}

constexpr uint32_t SEC = UPSDataConverter::FLAG_SECONDS;
constexpr uint32_t TENTH = UPSDataConverter::FLAG_TENTH_MINUTES;

QString join(std::initializer_list<int> values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(',');
}
} // namespace

class TestUPSDataConverter : public QObject
{
    Q_OBJECT

private slots:
    void secondsToUps_data();
    void secondsToUps();
    void upsToSeconds_data();
    void upsToSeconds();
    void roundTripOfEveryListedValue();
    void secondsList_data();
    void secondsList();
    void invalidMarker_data();
    void invalidMarker();

private:
    // Taken from instance() and shared by the tests, which do not delete it.
    UPSDataConverter *conv = UPSDataConverter::instance();
};

// The finest form that is allowed and fits the size wins, and what it cannot express is cut off,
// not rounded: 59 seconds is nine full tenths of 6 seconds, hence ".9", and 90 seconds is "01".
void TestUPSDataConverter::secondsToUps_data()
{
    QTest::addColumn<uint>("flag");
    QTest::addColumn<uint>("size");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    const uint both = SEC | TENTH;
    const uint minutes = UPS_ATTRIBUTE::UPS_VALUE_MINUTES;
    QTest::newRow("zero") << both << 2u << minutes << 0 << "00";
    QTest::newRow("seconds form") << both << 2u << minutes << 5 << ":5";
    // ":10" needs three characters and the size is 2, so the tenths form takes over: 10 / 6 gives
    // ".1", which stands for 6 seconds.
    QTest::newRow("seconds too long") << both << 2u << minutes << 10 << ".1";
    QTest::newRow("tenths") << both << 2u << minutes << 30 << ".5";
    QTest::newRow("tenths truncate") << both << 2u << minutes << 59 << ".9";
    QTest::newRow("one minute") << both << 2u << minutes << 60 << "01";
    QTest::newRow("minutes truncate") << both << 2u << minutes << 90 << "01";
    QTest::newRow("thirty minutes") << both << 2u << minutes << 1800 << "30";
    // 6000 seconds is 100 minutes, which does not fit two digits; an empty text reports that no
    // value can be sent.
    QTest::newRow("too many minutes") << both << 2u << minutes << 6000 << "";
    QTest::newRow("negative") << both << 2u << minutes << -1 << "";
    // Without the seconds form 5 seconds falls below one tenth and becomes ".0". With neither
    // form, 30 seconds becomes "00" in the next row.
    QTest::newRow("tenths only") << TENTH << 2u << minutes << 5 << ".0";
    QTest::newRow("neither form") << 0u << 2u << minutes << 30 << "00";
    QTest::newRow("longer values") << both << 3u << minutes << 45 << ":45";
    QTest::newRow("not minutes") << both << 2u << 1u << 60 << "";
}

void TestUPSDataConverter::secondsToUps()
{
    QFETCH(uint, flag);
    QFETCH(uint, size);
    QFETCH(uint, type);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    const std::string got =
        conv->convSecToUPSTypeMin(minuteAttribute(flag, size, "00,30", type), seconds);
    QCOMPARE(QString::fromStdString(got), text);
}

// The first character selects the unit: a colon means seconds, a dot tenths of a minute (".4" is 4
// * 6 = 24), and plain digits are minutes.
void TestUPSDataConverter::upsToSeconds_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("seconds");
    const uint minutes = UPS_ATTRIBUTE::UPS_VALUE_MINUTES;
    QTest::newRow("seconds") << minutes << ":9"
                             << "9";
    QTest::newRow("tenths") << minutes << ".4"
                            << "24";
    QTest::newRow("minutes") << minutes << "15"
                             << "900";
    QTest::newRow("leading zero") << minutes << "02"
                                  << "120";
    QTest::newRow("negative") << minutes << "-3"
                              << "";
    // Empty or non-numeric text counts as zero minutes and gives "0", unlike a negative number or
    // a wrong type, which give an empty result.
    QTest::newRow("empty") << minutes << ""
                           << "0";
    QTest::newRow("not a number") << minutes << "ab"
                                  << "0";
    QTest::newRow("other type") << 0u << "15"
                                << "";
}

void TestUPSDataConverter::upsToSeconds()
{
    QFETCH(uint, type);
    QFETCH(QString, text);
    QFETCH(QString, seconds);
    const std::string got = conv->convUPSTypeMinToSec(
        minuteAttribute(SEC | TENTH, 2, "00,30", type), text.toStdString());
    QCOMPARE(QString::fromStdString(got), seconds);
}

void TestUPSDataConverter::roundTripOfEveryListedValue()
{
    // Every delay the console may offer must reach the UPS and read back as
    // the same number of seconds.
    const UPS_ATTRIBUTE a = minuteAttribute(SEC | TENTH);
    // With both forms and a range of 0 to 30 the list has 48 entries. The size check keeps the
    // loop from passing on a list that is nearly empty.
    const QStringList offered = QString::fromStdString(conv->convUPSTypeMinToSecList(a)).split(',');
    QVERIFY(offered.size() > 30);
    for (const QString &s : offered) {
        const std::string ups = conv->convSecToUPSTypeMin(a, s.toInt());
        QVERIFY2(!ups.empty(), qPrintable(s));
        QCOMPARE(QString::fromStdString(conv->convUPSTypeMinToSec(a, ups)), s);
    }
}

// Lists are built in a fixed order: zero if the range starts there, single seconds 1 to 9, tenths
// from 12 to 54, then whole minutes. Tenths start at 12, so 6 seconds appears once, from the
// seconds form.
void TestUPSDataConverter::secondsList_data()
{
    QTest::addColumn<uint>("flag");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("list");
    QString minutesOnly;
    for (int m = 0; m <= 30; ++m)
        minutesOnly += (m ? "," : "") + QString::number(m * 60);
    const QString seconds = join({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QString tenths = join({12, 18, 24, 30, 36, 42, 48, 54});
    QTest::newRow("neither flag") << 0u << "00,30" << minutesOnly;
    // mid(2) drops the leading "0," of the minutes list, because zero has already been placed in
    // front of the seconds.
    QTest::newRow("both flags") << (SEC | TENTH) << "00,30"
                                << "0," + seconds + "," + tenths + "," + minutesOnly.mid(2);
    // The range limits whole minutes only: the tenths are listed although they lie below the
    // minimum of one minute. The last row shows the same for seconds when the range is empty.
    QTest::newRow("tenths from one minute") << TENTH << "01,02" << tenths + ",60,120";
    QTest::newRow("maximum below minimum") << 0u << "05,02"
                                           << "";
    QTest::newRow("seconds only, empty range") << SEC << "05,02" << seconds;
}

void TestUPSDataConverter::secondsList()
{
    QFETCH(uint, flag);
    QFETCH(QString, range);
    QFETCH(QString, list);
    const std::string got =
        conv->convUPSTypeMinToSecList(minuteAttribute(flag, 2, range.toUtf8().constData()));
    QCOMPARE(QString::fromStdString(got), list);
    // Repeated for each row: whatever the flags, an attribute that is not of the minutes type
    // gives an empty list.
    QCOMPARE(conv->convUPSTypeMinToSecList(minuteAttribute(flag, 2, "00,30", 0)), std::string());
}

// The marker is 4294967295 held in a 64-bit number. It becomes -1, 9999 or 0 depending on the
// method, and other values pass through unchanged.
void TestUPSDataConverter::invalidMarker_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<qlonglong>("min");
    QTest::addColumn<qlonglong>("max");
    QTest::addColumn<qlonglong>("def");
    QTest::newRow("marker") << 4294967295LL << -1LL << 9999LL << 0LL;
    QTest::newRow("64-bit -1 is a value") << -1LL << -1LL << -1LL << -1LL;
    QTest::newRow("library marker is a value")
        << 2147483647LL << 2147483647LL << 2147483647LL << 2147483647LL;
    QTest::newRow("zero") << 0LL << 0LL << 0LL << 0LL;
    QTest::newRow("negative temperature") << -50LL << -50LL << -50LL << -50LL;
}

void TestUPSDataConverter::invalidMarker()
{
    QFETCH(qlonglong, value);
    QFETCH(qlonglong, min);
    QFETCH(qlonglong, max);
    QFETCH(qlonglong, def);
    QCOMPARE(conv->convInvalidToMin(value), min);
    QCOMPARE(conv->convInvalidToMax(value), max);
    QCOMPARE(conv->convInvalidToDef(value), def);
}

QTEST_GUILESS_MAIN(TestUPSDataConverter)
#include "tst_upsdataconverter.moc"
