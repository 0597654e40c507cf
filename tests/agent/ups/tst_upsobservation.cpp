/*
 * Drives UPSDllUtils against a scripted UPS library and checks what it reports: display codes,
 * event numbers, tray codes, event texts and log lines. A typical test sets up the fake unit, lets
 * adopt() connect a layer to it, changes the unit and calls observeUpsInfo(), which compares the
 * new reading with the one before and returns events for what changed. Failures are scripted the
 * same way and must end in a closed connection. The fake library is shared by all tests, so init()
 * resets it before each one, while each test has its own layer.
 */
#include "UpsLayerFixture.h"

#include <QtTest>

using namespace UpsLayerFixture;

namespace {
FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// Changes made through this reference are what the layer sees at its next read, so a test can
// alter the UPS in the middle of a connection.
FakeUpsUnit &ups()
{
    return fake().unit("COM:/dev/ttyS0");
}

// Upper limit in milliseconds for a log line to turn up. The QTRY macros poll, so a line that is
// written early costs no extra time.
constexpr int kWait = 5000;
} // namespace

class TestUpsObservation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void displayCodes_data();
    void displayCodes();
    void nothingIsReadWithoutConnection();
    void statusLineOnlyWhenStateChanges();
    void freshStatusFailureShowsCommunicationError();
    void transitions_data();
    void transitions();
    void batteryUnit_data();
    void batteryUnit();
    void runTimeTooShort();
    void fallingRunTimeIsLoggedOnly();
    void failedObservation_data();
    void failedObservation();
    void eventTexts_data();
    void eventTexts();
    void trayCodes_data();
    void trayCodes();
    void faultQueries();

private:
    // Lives as long as the test object, so the directory set up in initTestCase() is there for all
    // tests.
    QTemporaryDir m_root;
};

void TestUpsObservation::initTestCase()
{
    makeRoot(m_root);
}

// The order matters: the reset drops whatever the last test or data row scripted, and only then is
// the standard unit put in place.
void TestUpsObservation::init()
{
    fake().reset();
    standardUnit();
}

void TestUpsObservation::displayCodes_data()
{
    QTest::addColumn<bool>("battery");
    QTest::addColumn<uint>("library");
    QTest::addColumn<int>("display");
    // The index is the library's code and the entry the code for display, so library code 3 shows
    // as 7, and codes 1 and 2 both show as 8. Inside this function the array hides the helper
    // ups().
    const int ups[] = {0, 8, 8, 7, 6, 5, 4, 3, 2, 1};
    for (uint i = 0; i < 10; ++i)
        QTest::addRow("UPS %u", i) << false << i << ups[i];
    // Codes outside the table are handed on as they are; 0xFFFFFFFF comes out as -1 because the
    // result is signed.
    QTest::newRow("UPS 12 passes through") << false << 12u << 12;
    QTest::newRow("UPS -1 passes through") << false << 0xFFFFFFFFu << -1;
    const int battery[] = {0, 6, 5, 7, 3, 8, 4, 2, 1};
    for (uint i = 0; i < 9; ++i)
        QTest::addRow("battery %u", i) << true << i << battery[i];
    QTest::newRow("battery 9 passes through") << true << 9u << 9;
}

void TestUpsObservation::displayCodes()
{
    QFETCH(bool, battery);
    QFETCH(uint, library);
    QFETCH(int, display);
    QCOMPARE(battery ? UPSDllUtils::convBatteryStatusForUI(library)
                     : UPSDllUtils::convUpsStatusForUI(library),
             display);
    if (!battery) {
        // The same code from the cache, after a real reading.
        ups().status.upsStatus = library;
        // The state is set before adopt(), so the layer already has it in its cache when the first
        // query comes.
        UPSDllUtils layer;
        adopt(layer);
        QCOMPARE(layer.getCacheUpsStatusCnvUI(), display);
        QCOMPARE(layer.execGetUpsStatusForUI(), display);
    }
}

// Without a connection each read reports failure or an empty result, and none of them may reach
// the library.
void TestUpsObservation::nothingIsReadWithoutConnection()
{
    UPSDllUtils layer;
    // Discards the calls recorded up to here, so the check at the end covers just the queries in
    // between.
    fake().takeCalls();
    QVERIFY(!layer.getUPSStatus());
    QVERIFY(!layer.getUPSStatusRange());
    QVERIFY(!layer.getUPSStatusExtra());
    QVERIFY(!layer.getUPSStatusAbnormal());
    QVERIFY(layer.observeUpsInfo().empty());
    QVERIFY(layer.getUpsEvent().empty());
    // Display code 1 is also what library code 9 maps to; both the cached and the fresh query fall
    // back to it.
    QCOMPARE(layer.getCacheUpsStatusCnvUI(), 1);
    QCOMPARE(layer.execGetUpsStatusForUI(), 1);
    // The range values are zero here, not the marker that an empty UpsData gives.
    const UpsStatusRangeData range = layer.getUpsStatusRangeForUI();
    QCOMPARE(range.inputVoltageNominal, uint64_t(0));
    QCOMPARE(range.batteryTemperatureHigh, int64_t(0));
    QVERIFY(fake().takeCalls().empty());
}

void TestUpsObservation::statusLineOnlyWhenStateChanges()
{
    ups().status.internalTemperature = static_cast<uint32_t>(-5);
    UPSDllUtils layer;
    adopt(layer);
    const QString line = "[INFO] getUPSStatus() time:";
    // Counted after adopt(), so lines that are already in the log do not disturb the comparison.
    const int before = debugLog().count(line);

    ups().status.inputVoltage = 1010;
    ups().status.remainingTime = 25;
    QVERIFY(layer.getUPSStatus());
    QCOMPARE(layer.getUpsStatusForUI().inputVoltage, uint64_t(1010));
    QCOMPARE(layer.getUpsStatusForUI().remainingTime, uint64_t(25));
    QCOMPARE(debugLog().count(line), before);

    // Voltage and run time above changed the cache without a line; a new UPS state is what
    // triggers one. The line then carries the current values, including the 1010 read earlier.
    ups().status.upsStatus = UPS_STATUS_BACKUP;
    ups().status.time = 77;
    QVERIFY(layer.getUPSStatus());
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[INFO] getUPSStatus() time:77 UPS Stat:3 Bat "
                                                 "Stat:0 In Vol:1010"),
                             kWait);
    QVERIFY(debugLog().contains(" InTemp:-5 "));

    // Only a change of the nominal input voltage or output frequency is logged.
    const QString rangeLine = "[INFO] getUPSStatusRange() InVol LE:";
    const int ranges = debugLog().count(rangeLine);
    ups().range.loadWarning = 80;
    QVERIFY(layer.getUPSStatusRange());
    QCOMPARE(debugLog().count(rangeLine), ranges);
    ups().range.outputFrequency = 600;
    QVERIFY(layer.getUPSStatusRange());
    QTRY_COMPARE_WITH_TIMEOUT(debugLog().count(rangeLine), ranges + 1, kWait);
    // A value the UPS stops reporting is a change once, not at every reading.
    ups().range.outputFrequency = UT_NOT_AVAILABLE;
    // UpsData keeps such a value under its own marker, not the library's, so the old and new
    // readings have to be compared in the same form. Otherwise the second read below would log
    // again.
    QVERIFY(layer.getUPSStatusRange());
    QTRY_COMPARE_WITH_TIMEOUT(debugLog().count(rangeLine), ranges + 2, kWait);
    QVERIFY(layer.getUPSStatusRange());
    QCOMPARE(debugLog().count(rangeLine), ranges + 2);

    const QString abnormalLine = "[INFO] getUPSStatusAbnormal() time:";
    const int abnormals = debugLog().count(abnormalLine);
    QVERIFY(layer.getUPSStatusAbnormal());
    QCOMPARE(debugLog().count(abnormalLine), abnormals);
    // The members are time, flag and code in this order, as the expected line shows.
    ups().abnormal = UPS_ABNORMAL_STATUS_SET{9, 2, 0};
    QVERIFY(layer.getUPSStatusAbnormal());
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[INFO] getUPSStatusAbnormal() time:9 flag:2 "
                                                 "code:0"),
                             kWait);
}

// The two queries differ on failure: the fresh one answers with code 1, while the cached one goes
// on showing 7 for the battery state read during adopt().
void TestUpsObservation::freshStatusFailureShowsCommunicationError()
{
    ups().status.upsStatus = UPS_STATUS_BACKUP;
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(layer.getCacheUpsStatusCnvUI(), 7);
    ups().statusResult = UT_ERR_READ_FAILED;
    QCOMPARE(layer.execGetUpsStatusForUI(), 1);
    QCOMPARE(layer.getCacheUpsStatusCnvUI(), 7); // the cache keeps the last good reading
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] getUPSStatus() Failed : -206"), kWait);
}

// Each row gives the abnormal flags and fault code of two readings in a row, the events expected
// from the second, a log line to look for, and whether the connection ends.
void TestUpsObservation::transitions_data()
{
    QTest::addColumn<uint>("oldFlags");
    QTest::addColumn<uint>("oldCode");
    QTest::addColumn<uint>("newFlags");
    QTest::addColumn<uint>("newCode");
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("closes");

    QTest::newRow("power fails") << 0u << 0u << 0x2u << 0u << QList<int>{2001} << "[Event] AC fail"
                                 << false;
    QTest::newRow("power returns")
        << 0x2u << 0u << 0u << 0u << QList<int>{1001} << "[Event] AC Recover" << false;
    // 0x42 combines input failure 0x2 and overload 0x40. Both bits fall together, and each brings
    // its own recovery event.
    QTest::newRow("power and overload recover") << 0x42u << 0u << 0u << 0u << QList<int>{1001, 1127}
                                                << "[Event] Over Load Recover" << false;
    // A second voltage correction bit raises 2007 again although 0x80 was already set, and the
    // line shows the state of both bits.
    QTest::newRow("buck joins boost")
        << 0x80u << 0u << 0x180u << 0u << QList<int>{2007}
        << "[Event] Output Condition(Boost up/down) (Boost:1 / Buck:1)" << false;
    QTest::newRow("buck ends") << 0x180u << 0u << 0x80u << 0u << QList<int>{} << "" << false;
    QTest::newRow("hardware fault") << 0u << 0u << 0x80000000u << 5u << QList<int>{3010}
                                    << "[Event] UPS hardware is abnormal(code:5)" << false;
    // The fault code is reported together with the hardware bit 0x80000000, so a new code without
    // a newly set bit raises nothing.
    QTest::newRow("fault code changes alone")
        << 0x80000000u << 5u << 0x80000000u << 6u << QList<int>{} << "" << false;
    QTest::newRow("fault code changes, no flag")
        << 0u << 0u << 0u << 7u << QList<int>{} << "" << false;
    QTest::newRow("bits without event")
        << 0u << 0u << 0x1C0000u << 0u << QList<int>{} << "" << false;
    // The mask sets 17 bits and 17 events are expected. It leaves out 0x1, which would close the
    // connection, and 0x100, which shares event 2007 with 0x80.
    QTest::newRow("every event bit at once")
        << 0u << 0u << 0x8003FEFEu << 9u
        << QList<int>{2001, 2006, 2007, 2008, 2009, 3001, 3010, 3013, 3014,
                      3015, 3016, 3017, 3018, 3019, 3020, 3021, 3022}
        << "[Event] TX Fail" << false;
    // The input failure 0x2 is still reported next to the communication error, so the first bit
    // does not end the comparison.
    QTest::newRow("communication bit closes, checks go on")
        << 0u << 0u << 0x3u << 0u << QList<int>{2001, 2010} << "[Event] Communication error"
        << true;
}

void TestUpsObservation::transitions()
{
    QFETCH(uint, oldFlags);
    QFETCH(uint, oldCode);
    QFETCH(uint, newFlags);
    QFETCH(uint, newCode);
    QFETCH(QList<int>, events);
    QFETCH(QString, line);
    QFETCH(bool, closes);

    UPSDllUtils layer;
    adopt(layer);
    ups().abnormal = UPS_ABNORMAL_STATUS_SET{1, oldFlags, oldCode};
    // Makes the old flags the basis for comparison. Its own events are ignored, since they only
    // reflect the step from the state at adopt().
    layer.observeUpsInfo(); // the previous reading
    ups().abnormal = UPS_ABNORMAL_STATUS_SET{2, newFlags, newCode};
    QCOMPARE(toQt(layer.observeUpsInfo()), events);
    if (!line.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains(line), kWait);
    // The connection state and the library's handle count must agree; a closed state with a handle
    // still open would be a leak.
    QCOMPARE(layer.getConnectStatus(), closes ? UPS_CONNECT_NONE : UPS_CONNECT_CONNECTED);
    QCOMPARE(fake().openHandles(), closes ? 0 : 1);
    // Nothing changed since: nothing more to report.
    if (!closes)
        QVERIFY(layer.observeUpsInfo().empty());
}

// Only a growing number of battery units raises 1058, and an empty old value counts as fewer than
// "1". A power failure in the same reading is reported as well.
void TestUpsObservation::batteryUnit_data()
{
    QTest::addColumn<QString>("oldUnit");
    QTest::addColumn<QString>("newUnit");
    QTest::addColumn<uint>("newFlags");
    QTest::addColumn<QList<int>>("events");
    QTest::newRow("added with power failure") << "1"
                                              << "2" << 0x2u << QList<int>{1058, 2001};
    QTest::newRow("added alone") << "1"
                                 << "2" << 0u << QList<int>{1058};
    QTest::newRow("first unit") << ""
                                << "1" << 0x2u << QList<int>{1058, 2001};
    QTest::newRow("removed") << "2"
                             << "1" << 0x2u << QList<int>{2001};
    QTest::newRow("removed alone") << "2"
                                   << "1" << 0u << QList<int>{};
}

void TestUpsObservation::batteryUnit()
{
    QFETCH(QString, oldUnit);
    QFETCH(QString, newUnit);
    QFETCH(uint, newFlags);
    QFETCH(QList<int>, events);
    ups().properties["BATTERY_UNIT"] = oldUnit.toStdString();
    UPSDllUtils layer;
    adopt(layer);
    // The first observation must be quiet, which shows that the unit count read during adopt()
    // already serves as the old value.
    QVERIFY(layer.observeUpsInfo().empty());
    ups().properties["BATTERY_UNIT"] = newUnit.toStdString();
    ups().abnormal.flag = newFlags;
    QCOMPARE(toQt(layer.observeUpsInfo()), events);
    QVERIFY(layer.observeUpsInfo().empty()); // reported once
    if (events.contains(1058))
        QTRY_VERIFY_WITH_TIMEOUT(
            debugLog().contains("[Event] Battery Unit(" + newUnit + ") is Add"), kWait);
}

// Event 3026 compares the shutdown time in seconds with the remaining run time in minutes: 10
// minutes are 600 seconds, so 599 still fits and 600 does not. A time that was reported stays
// quiet until another one is set or -1 clears the memory.
void TestUpsObservation::runTimeTooShort()
{
    ups().status.remainingTime = 10;
    UPSDllUtils layer;
    adopt(layer);
    QVERIFY(layer.observeUpsInfo().empty());

    layer.setShutdownExecTime(599); // covered by 10 minutes
    QVERIFY(layer.observeUpsInfo().empty());
    layer.setShutdownExecTime(600);
    QCOMPARE(toQt(layer.observeUpsInfo()), QList<int>{3026});
    QTRY_VERIFY_WITH_TIMEOUT(
        debugLog().contains("[Event] RuntimeRemaining is short(ShutdownTime:600 / Remain:10 )"),
        kWait);
    QVERIFY(layer.observeUpsInfo().empty()); // once per execution time
    layer.setShutdownExecTime(660);
    QCOMPARE(toQt(layer.observeUpsInfo()), QList<int>{3026});
    layer.setShutdownExecTime(-1); // no shutdown prepared: forget what was reported
    QVERIFY(layer.observeUpsInfo().empty());
    layer.setShutdownExecTime(660);
    QCOMPARE(toQt(layer.observeUpsInfo()), QList<int>{3026});

    // A run time the UPS does not report never raises it.
    ups().status.remainingTime = UT_NOT_AVAILABLE;
    // 900 has not been reported before, so nothing but the missing run time can keep the event
    // away.
    layer.setShutdownExecTime(900);
    QVERIFY(layer.observeUpsInfo().empty());
}

// A run time that falls from 30 to 29 minutes produces no event, just a pair of log lines with the
// old and the new reading.
void TestUpsObservation::fallingRunTimeIsLoggedOnly()
{
    ups().status.remainingTime = 30;
    UPSDllUtils layer;
    adopt(layer);
    ups().status.remainingTime = 29;
    ups().status.time = 4242;
    QVERIFY(layer.observeUpsInfo().empty());
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[Observe] (new)Stat:0(ts:4242) AbFlag:0x00000000 "
                                                 "AbCode:0x00000000(ts:0) rem:29"),
                             kWait);
    QVERIFY(debugLog().contains("[Observe] (old)Stat:0(ts:0) AbFlag:0x00000000 "
                                "AbCode:0x00000000(ts:0) rem:30"));
}

// The first four rows make a library call fail. In the last two all calls succeed, but the answer
// comes from a different device, which counts as a lost UPS too.
void TestUpsObservation::failedObservation_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("status read fails") << "status";
    QTest::newRow("abnormal read fails") << "abnormal";
    QTest::newRow("range read fails") << "range";
    QTest::newRow("setting read fails") << "property";
    QTest::newRow("another serial number") << "serial";
    QTest::newRow("another model") << "model";
}

// The fault is set after adopt(), so it strikes during an observation. Whatever the cause, the
// result is the single event 2010, a closed handle and a connection count of zero, and the next
// observation is empty because nothing is connected.
void TestUpsObservation::failedObservation()
{
    QFETCH(QString, fault);
    UPSDllUtils layer;
    adopt(layer);
    layer.setShutdownExecTime(600);
    if (fault == "status")
        ups().statusResult = UT_ERR_READ_FAILED;
    else if (fault == "abnormal")
        ups().abnormalResult = UT_ERR_IO;
    else if (fault == "range")
        ups().rangeResult = UT_ERR_IO;
    else if (fault == "property")
        ups().propertyResults["BUZZER"] = UT_ERR_IO;
    else if (fault == "serial")
        ups().properties["SERIAL"] = "ZZ9999";
    else
        ups().properties["MODEL"] = "UPS1500";
    ups().abnormal.flag = 0x2; // a change that must not be reported from a lost UPS
    QCOMPARE(toQt(layer.observeUpsInfo()), QList<int>{2010});
    QCOMPARE(layer.getConnectStatus(), UPS_CONNECT_NONE);
    QCOMPARE(fake().openHandles(), 0);
    QCOMPARE(layer.getUpsConnectNum(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[Event] Communication error(GetStatus Error)"),
                             kWait);
    QVERIFY(layer.observeUpsInfo().empty());
}

// The event number decides how the text is formed: built from model and port, built with the given
// text appended, the given text alone, or nothing. The quotation mark in the model name must come
// through unchanged.
void TestUpsObservation::eventTexts_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("text");
    QTest::newRow("2001 ignores the given text") << true << 2001 << "x"
                                                 << "UPS(M\"1/P)";
    QTest::newRow("3026") << true << 3026 << ""
                          << "UPS(M\"1/P)";
    QTest::newRow("3015") << true << 3015 << ""
                          << "UPS(M\"1/P)";
    QTest::newRow("1057 appends") << true << 1057 << "x"
                                  << "UPS(M\"1/P)x";
    QTest::newRow("1012 given text") << true << 1012 << "x"
                                     << "x";
    QTest::newRow("1113 given text") << true << 1113 << "y"
                                     << "y";
    QTest::newRow("1003 nothing") << true << 1003 << "x"
                                  << "";
    // With no names set the frame remains and both places stay empty.
    QTest::newRow("before any opening") << false << 2010 << ""
                                        << "UPS(/)";
}

void TestUpsObservation::eventTexts()
{
    QFETCH(bool, opened);
    QFETCH(int, id);
    QFETCH(QString, given);
    QFETCH(QString, text);
    UPSDllUtils layer;
    if (opened)
        layer.setEventLogModelName("M\"1", "P");
    QCOMPARE(QString::fromStdString(layer.getEventLogMsg(id, given.toStdString())), text);
}

// Tray codes describe the present condition and not a change, so they are derived from the current
// flags and UPS state together. With no flag set, the state alone can still give a code, as for
// the communication error.
void TestUpsObservation::trayCodes_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<uint>("state");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("on battery") << 0x2u << uint(UPS_STATUS_BACKUP) << QStringList{"16", "25"};
    QTest::newRow("hardware and output faults")
        << 0x80000600u << uint(UPS_STATUS_NORMAL) << QStringList{"0", "1", "2", "24"};
    QTest::newRow("communication error")
        << 0x0u << uint(UPS_STATUS_CONNECTION_ERROR) << QStringList{"15"};
    // The three bits that observeUpsInfo() passes over without an event still have tray codes, one
    // for each bit.
    QTest::newRow("bits without events")
        << 0x1C0000u << uint(UPS_STATUS_STANDBY) << QStringList{"21", "22", "23"};
    // 0x1FC sets seven neighbouring bits, from 0x4 to 0x100, and seven codes are expected.
    QTest::newRow("weak, bypass, overload, low, lost, boost, buck")
        << 0x1FCu << uint(UPS_STATUS_ABNORMAL)
        << QStringList{"10", "13", "14", "17", "18", "19", "20"};
}

void TestUpsObservation::trayCodes()
{
    QFETCH(uint, flags);
    QFETCH(uint, state);
    QFETCH(QStringList, codes);
    ups().status.upsStatus = state;
    ups().abnormal.flag = flags;
    UPSDllUtils layer;
    adopt(layer);
    // Brings the flags in the cache up to date before the codes are asked for.
    QVERIFY(layer.getUPSStatusAbnormal());
    QCOMPARE(toQt(layer.getUpsEvent()), codes);
}

// Covers the yes-or-no questions about faults and the way to set the flags by hand, which also
// affects the next observation.
void TestUpsObservation::faultQueries()
{
    UPSDllUtils layer;
    adopt(layer);
    QVERIFY(!layer.isAbnormal());
    QVERIFY(!layer.isBattWeek());
    ups().abnormal = UPS_ABNORMAL_STATUS_SET{1, 0, 3}; // a fault code alone
    QVERIFY(layer.getUPSStatusAbnormal());
    QVERIFY(layer.isAbnormal());
    // 0x12 is 0x10 and 0x2 together and appears as decimal 18 in the log. It replaces the cached
    // flags only; the fake unit still reports 0, so the observation at the end sees the input
    // failure disappear and returns 1001.
    QCOMPARE(layer.updateAbnormalFalg(0x12), 0);
    QVERIFY(layer.isBattWeek());
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[INFO] updateAbnormalFalg() flag:18"), kWait);
    QVERIFY(layer.isAbnormalInputFail(0x2));
    // 0xFFFFFFFD has every bit set except 0x2, which shows that no other bit counts as an input
    // failure.
    QVERIFY(!layer.isAbnormalInputFail(0xFFFFFFFDul));
    // The seeded input-failure bit is compared with the first observation.
    QCOMPARE(toQt(layer.observeUpsInfo()), QList<int>{1001});
}

QTEST_GUILESS_MAIN(TestUpsObservation)
#include "tst_upsobservation.moc"
