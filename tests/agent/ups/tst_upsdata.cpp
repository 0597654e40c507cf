/*
 * Checks the in-memory store of one UPS's readings, attributes and settings by writing library
 * structures into a UpsData and comparing what callers read back. Measurements are translated on
 * the way: the library's 2147483647 becomes UpsData's own marker, and temperatures handed over as
 * unsigned 32-bit numbers come back signed. Settings go in through setProp() and out through
 * getProp(), whose answer for a delay key also depends on the type of the attribute stored under
 * that key. Each test builds its own UpsData, so no state passes from one test to the next.
 */
#include "UPSDataConverter.h"
#include "UpsData.h"

#include <QtTest>

#include <cstring>

namespace {
// Zeroing the structure first and copying at most one byte less than the buffer keeps the text
// terminated, because strncpy() adds no terminator when the text fills its limit.
UPS_ATTRIBUTE attribute(uint32_t flag, uint32_t size, uint32_t type, const char *value)
{
    UPS_ATTRIBUTE a;
    std::memset(&a, 0, sizeof a);
    a.flag = flag;
    a.size = size;
    a.type = type;
    std::strncpy(a.value, value, sizeof a.value - 1);
    return a;
}

// Both optional delay notations plus the writable bit 0x1 and the readable bit 0x2, so the delay
// rows differ in key, type and text but not in flags.
constexpr uint32_t BOTH_FORMS = 0x4000 | 0x8000 | 0x3;
constexpr uint32_t MINUTES = UPS_ATTRIBUTE::UPS_VALUE_MINUTES;
// Comparisons with the signed temperature fields cast this to int64_t, which keeps it the positive
// number 4294967295.
constexpr uint64_t NA = UpsData::INVALID_VALUE;

// Mixes the cases that must be told apart: 2147483647 for values the UPS does not supply, a true
// zero in outputVoltage, and -5 carried as the unsigned number 4294967291.
UPS_STATUS_SET statusReading()
{
    UPS_STATUS_SET s;
    s.time = 1234;
    s.upsStatus = 3;
    s.batteryStatus = 1;
    s.inputVoltage = 2147483647u;
    s.outputVoltage = 0;
    s.inputFrequency = 500;
    s.outputFrequency = 2147483647u;
    s.load = 42;
    s.batteryLevel = 100;
    s.internalTemperature = static_cast<uint32_t>(-5);
    s.batteryVoltage = 136;
    s.batteryTemperature = 2147483647u;
    s.remainingTime = 25;
    return s;
}
} // namespace

class TestUpsData : public QObject
{
    Q_OBJECT

private slots:
    void emptyCache();
    void statusMarksAndSignExtension();
    void statusKeepsMarkerOutsideMeasurements();
    void rangeAndExtraMarks();
    void abnormalStoredUnchanged();
    void attributesAndFlags();
    void selectableCodes_data();
    void selectableCodes();
    void changeDetection();
    void delayKeysInSeconds_data();
    void delayKeysInSeconds();
    void clearForgetsEverything();
};

// Before the first reading a caller must be able to tell a missing measurement from zero, so
// measurements start as the marker while time stamps and state codes start at 0.
void TestUpsData::emptyCache()
{
    UpsData cache;
    const UpsStatusData s = cache.getStatus();
    QCOMPARE(s.time, uint64_t(0));
    QCOMPARE(s.upsStatus, 0u);
    QCOMPARE(s.batteryStatus, 0u);
    for (uint64_t v : {s.inputVoltage, s.outputVoltage, s.inputFrequency, s.outputFrequency, s.load,
                       s.batteryLevel, s.batteryVoltage, s.remainingTime})
        QCOMPARE(v, NA);
    QCOMPARE(s.internalTemperature, int64_t(NA));
    QCOMPARE(s.batteryTemperature, int64_t(NA));

    // Every range value, the signed ones too, is the 32-bit all-ones marker
    // and not the 64-bit -1.
    const UpsStatusRangeData r = cache.getStatusRange();
    // The block is walked as a row of 64-bit values, which needs inputVoltageLowError to be its
    // first member. The size check ends the test when a member is added or removed and the count
    // of 22 no longer fits.
    const uint64_t *first = &r.inputVoltageLowError;
    QCOMPARE(sizeof r, 22 * sizeof(uint64_t));
    for (int i = 0; i < 22; ++i)
        QCOMPARE(first[i], NA);

    const UpsExtraStatusData e = cache.getExtraStatus();
    QCOMPARE(e.time, uint64_t(0));
    QCOMPARE(e.batteryTemperature, int64_t(NA));
    QCOMPARE(e.loadTotalVA, NA);

    const UpsAbnormalData a = cache.getAbnormalStatus();
    QCOMPARE(a.time + a.flags + a.code, 0u);
    QCOMPARE(cache.getProp("BUZZER"), std::string());
}

// Temperatures need sign extension from 32 to 64 bits: 4294967291 has to come back as -5, where
// plain widening would leave it a huge positive number.
void TestUpsData::statusMarksAndSignExtension()
{
    UpsData cache;
    cache.setStatus(statusReading());
    const UpsStatusData s = cache.getStatus();
    QCOMPARE(s.inputVoltage, NA);
    // Zero volts is a measurement and must not turn into the marker.
    QCOMPARE(s.outputVoltage, uint64_t(0));
    QCOMPARE(s.outputFrequency, NA);
    QCOMPARE(s.internalTemperature, int64_t(-5));
    QCOMPARE(s.batteryTemperature, int64_t(NA));
    QCOMPARE(s.load, uint64_t(42));
    QCOMPARE(s.remainingTime, uint64_t(25));
    QCOMPARE(s.upsStatus, 3u);

    // A new reading replaces the whole block.
    UPS_STATUS_SET next = statusReading();
    next.inputVoltage = 1000;
    next.internalTemperature = 300;
    cache.setStatus(next);
    QCOMPARE(cache.getStatus().inputVoltage, uint64_t(1000));
    QCOMPARE(cache.getStatus().internalTemperature, int64_t(300));
}

void TestUpsData::statusKeepsMarkerOutsideMeasurements()
{
    // Time and the two state codes are not measurements: the library's
    // marker there stays what it is.
    UPS_STATUS_SET s = statusReading();
    s.time = 2147483647u;
    s.upsStatus = 2147483647u;
    UpsData cache;
    cache.setStatus(s);
    QCOMPARE(cache.getStatus().time, uint64_t(2147483647u));
    QCOMPARE(cache.getStatus().upsStatus, 2147483647u);
}

// The library's nominal values arrive under other names, such as inputVoltage as
// inputVoltageNominal. Members left at zero by memset() must read back as 0, since the marker is
// reserved for 2147483647.
void TestUpsData::rangeAndExtraMarks()
{
    UPS_STATUS_RANGE_SET r;
    std::memset(&r, 0, sizeof r);
    r.inputVoltage = 1000;
    r.outputFrequency = 2147483647u;
    r.internalTemperatureHigh = static_cast<uint32_t>(-100);
    r.batteryTemperatureHigh = 450;
    r.frequencySyncMode = 7;
    UpsData cache;
    cache.setStatusRange(r);
    const UpsStatusRangeData range = cache.getStatusRange();
    QCOMPARE(range.inputVoltageNominal, uint64_t(1000));
    QCOMPARE(range.outputFrequencyNominal, NA);
    QCOMPARE(range.internalTemperatureHigh, int64_t(-100));
    QCOMPARE(range.batteryTemperatureHigh, int64_t(450));
    QCOMPARE(range.inputVoltageLowError, uint64_t(0));

    UPS_EXTRA_STATUS_SET e;
    std::memset(&e, 0, sizeof e);
    e.time = 2147483647u; // the time stamp is never marked
    e.circuitTemperature = static_cast<uint32_t>(-12);
    e.loadBVA = 2147483647u;
    e.loadTotalWatt = 310;
    cache.setExtraStatus(e);
    const UpsExtraStatusData extra = cache.getExtraStatus();
    QCOMPARE(extra.time, uint64_t(2147483647u));
    QCOMPARE(extra.circuitTemperature, int64_t(-12));
    QCOMPARE(extra.loadBVA, NA);
    QCOMPARE(extra.loadTotalWatt, uint64_t(310));
}

// Abnormal data get no marker translation: a time of 2147483647 stays as it is, and the top flag
// bit 0x80000000 survives.
void TestUpsData::abnormalStoredUnchanged()
{
    UpsData cache;
    cache.setAbnormalStatus({2147483647u, 0x80000002u, 17});
    UpsAbnormalData a = cache.getAbnormalStatus();
    QCOMPARE(a.time, 2147483647u);
    QCOMPARE(a.flags, 0x80000002u);
    QCOMPARE(a.code, 17u);

    // The argument is wider than the stored flags, so 0x100000002 is cut to 0x2. The flags are
    // replaced and not merged, as the old top bit is gone, while the fault code 17 stays.
    cache.setAbnormalFlag(0x100000002ULL);
    a = cache.getAbnormalStatus();
    QCOMPARE(a.flags, 0x2u);
    QCOMPARE(a.code, 17u);
}

// Bit 0x1 of the flag means writable and 0x2 readable. An unknown key gives an all-zero attribute,
// so both questions are answered with no.
void TestUpsData::attributesAndFlags()
{
    UpsData cache;
    UPS_ATTRIBUTE none = cache.getAttb("MODEL");
    QCOMPARE(none.flag, 0u);
    QCOMPARE(none.size, 0u);
    QCOMPARE(none.type, 0u);
    QCOMPARE(none.value[0], '\0');
    QVERIFY(!cache.isWritablePropatty("MODEL"));
    QVERIFY(!cache.isReadablePropatty("MODEL"));

    cache.setAttb("BUZZER", attribute(0x1, 1, 0, "0:BuzzerOn,1:BuzzerOff"));
    cache.setAttb("MODEL", attribute(0x2, 16, 9, ""));
    QVERIFY(cache.isWritablePropatty("BUZZER"));
    QVERIFY(!cache.isReadablePropatty("BUZZER"));
    QVERIFY(cache.isReadablePropatty("MODEL"));
    QVERIFY(!cache.isWritablePropatty("MODEL"));
    QCOMPARE(cache.getAttb("BUZZER").size, 1u);

    // An attribute is replaced whole.
    cache.setAttb("BUZZER", attribute(0x2, 2, 7, "1:Enable"));
    QVERIFY(!cache.isWritablePropatty("BUZZER"));
    QCOMPARE(QByteArray(cache.getAttb("BUZZER").value), QByteArray("1:Enable"));
}

// The value text is split at commas, and each piece counts up to its first colon. A piece without
// a colon, as in the range "00,30", is taken whole.
void TestUpsData::selectableCodes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("pairs") << "1:NormalVS,2:LowVS,3:HighVS" << QStringList{"1", "2", "3"};
    QTest::newRow("text order, not sorted") << "1:Enable,0:Disable" << QStringList{"1", "0"};
    QTest::newRow("range") << "00,30" << QStringList{"00", "30"};
    // A comma at the end adds no code, but an empty piece between two commas keeps its place as an
    // empty code, as the next row shows.
    QTest::newRow("trailing comma") << "0:On,1:Off," << QStringList{"0", "1"};
    QTest::newRow("empty piece") << "0:On,,1:Off" << QStringList{"0", "", "1"};
    QTest::newRow("first colon cuts") << "5:a:b" << QStringList{"5"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestUpsData::selectableCodes()
{
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    UpsData cache;
    cache.setAttb("KEY", attribute(0x3, 1, 0, value.toUtf8().constData()));
    QStringList got;
    for (const std::string &code : cache.getAttbSetList("KEY"))
        got << QString::fromStdString(code);
    QCOMPARE(got, codes);
}

// setProp() returns whether the value differs from the stored one. Going from "2" to "22" makes
// sure that a shared beginning does not pass for equality.
void TestUpsData::changeDetection()
{
    UpsData cache;
    QVERIFY(cache.setProp("BUZZER", "1"));
    QVERIFY(!cache.setProp("BUZZER", "1"));
    QVERIFY(cache.setProp("BUZZER", "2"));
    QCOMPARE(cache.getProp("BUZZER"), std::string("2"));
    QVERIFY(cache.setProp("BUZZER", "22"));
    QVERIFY(cache.setProp("BUZZER", ""));
    QVERIFY(!cache.setProp("BUZZER", ""));
    // A key first stored empty counts as a change.
    QVERIFY(cache.setProp("MODEL", ""));
}

// Delay settings are read back in seconds: ".5" is five tenths of a minute and gives 30, ":7" is
// already 7 seconds, and "02" is two minutes and gives 120.
void TestUpsData::delayKeysInSeconds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("tenths") << "ON_B_DELAY" << uint(MINUTES) << ".5"
                            << "30";
    QTest::newRow("seconds") << "ON_B_DELAY" << uint(MINUTES) << ":7"
                             << "7";
    QTest::newRow("minutes") << "ON_B_DELAY" << uint(MINUTES) << "02"
                             << "120";
    // With an attribute of another type the text cannot be interpreted, so the delay key reads as
    // empty and not as the raw "02".
    QTest::newRow("other type") << "ON_B_DELAY" << 9u << "02"
                                << "";
    QTest::newRow("off delay") << "OFF_C_DELAY" << uint(MINUTES) << "10"
                               << "600";
    // The key decides too: this one has the minutes type and still returns its text unchanged.
    QTest::newRow("not a delay key") << "DELAY_START" << uint(MINUTES) << "02"
                                     << "02";
}

void TestUpsData::delayKeysInSeconds()
{
    QFETCH(QString, key);
    QFETCH(uint, type);
    QFETCH(QString, stored);
    QFETCH(QString, seconds);
    UpsData cache;
    cache.setAttb(key.toStdString(), attribute(BOTH_FORMS, 2, type, "00,30"));
    cache.setProp(key.toStdString(), stored.toStdString());
    QCOMPARE(QString::fromStdString(cache.getProp(key.toStdString())), seconds);
}

// The last check stores the same "1" as before clear(). It counts as a change again, which shows
// that the remembered value is gone and not just hidden from getProp().
void TestUpsData::clearForgetsEverything()
{
    UpsData cache;
    cache.setStatus(statusReading());
    cache.setAbnormalStatus({5, 0x12, 3});
    cache.setAttb("BUZZER", attribute(0x3, 1, 0, "0:On"));
    cache.setProp("BUZZER", "1");
    cache.clear();
    QCOMPARE(cache.getStatus().upsStatus, 0u);
    QCOMPARE(cache.getStatus().load, NA);
    QCOMPARE(cache.getAbnormalStatus().flags, 0u);
    QVERIFY(!cache.isReadablePropatty("BUZZER"));
    QCOMPARE(cache.getProp("BUZZER"), std::string());
    QVERIFY(cache.setProp("BUZZER", "1"));
}

QTEST_GUILESS_MAIN(TestUpsData)
#include "tst_upsdata.moc"
