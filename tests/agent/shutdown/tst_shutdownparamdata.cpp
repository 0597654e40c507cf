/*
 * Checks how a shutdown parameter record turns stored text into numbers and how it derives outlet
 * and sequence times from them. Most tests are table-driven: a _data function adds rows, and Qt
 * Test runs the function of the same name once per row, fetching columns by name and type. A
 * shared table pairs each getter with its key and map, so a row needs just the getter's name.
 * Reading through a getter can write a default back into the record, so the tests compare both the
 * returned number and the text held afterwards. The last test covers the separate request record.
 */
#include "ShutdownData.h"
#include "ShutdownNumberText.h"
#include "ShutdownParamData.h"

#include <QtTest>

#include <climits>
#include <functional>
#include <map>

namespace {
using Map = ShutdownParamData::ParamMap;
using Getter = std::function<int(ShutdownParamData &)>;

// Each named getter with the key and part it reads.
struct NamedGetter
{
    // Takes the record by non-const reference because a read may store the default in it.
    Getter get;
    // The text key under which the value lies in the map chosen by ups.
    std::string key;
    // True when the key lives in upsParams(), false when it lives in osParams(). A wrong flag
    // makes stored() look in the other map and report "<missing>".
    bool ups;
};

// The names are the values of the "getter" column. A row whose name is not listed here makes at()
// throw, so a new getter needs an entry here before a row can use it.
const std::map<QString, NamedGetter> &getters()
{
    static const std::map<QString, NamedGetter> table = {
        {"UPSOutputConcent",
         {&ShutdownParamData::getUPSOutputConcent, "SELECT_UPS_OUTPUT_CONCENT", true}},
        {"WaitTime", {&ShutdownParamData::getWaitTime, "WAIT_TIME", false}},
        {"ShutdownDelayTime",
         {&ShutdownParamData::getShutdownDelayTime, "SHUTDOWN_DELAY_TIME", false}},
        {"WaitExternalCmdTime",
         {&ShutdownParamData::getWaitExternalCmdTime, "WAIT_EXTERNAL_CMD_TIME", false}},
        {"ShutdownExeTime", {&ShutdownParamData::getShutdownExeTime, "SHUTDOWN_EXE_TIME", false}},
        {"OSShutdownMode", {&ShutdownParamData::getOSShutdownMode, "OS_SHUTDOWN_MODE", false}},
        {"VirtualSvrShutdownMode",
         {&ShutdownParamData::getVirtualSvrShutdownMode, "VIRTUAL_SERVER_SHUTDOWN_MODE", false}},
        {"UPSAutoStopType", {&ShutdownParamData::getUPSAutoStopType, "UPS_AUTO_STOP", true}},
        {"VirtualSvrGuestShutdownMode",
         {&ShutdownParamData::getVirtualSvrGuestShutdownMode, "GUEST_OS_SHUTDOWN_MODE", false}},
        {"ExternalDeviceWaitTimeA",
         {&ShutdownParamData::getExternalDeviceWaitTimeA, "CONCENT_A_OTHER_TIME", true}},
        {"ExternalDeviceWaitTimeB",
         {&ShutdownParamData::getExternalDeviceWaitTimeB, "CONCENT_B_OTHER_TIME", true}},
        {"ExternalDeviceWaitTimeC",
         {&ShutdownParamData::getExternalDeviceWaitTimeC, "CONCENT_C_OTHER_TIME", true}},
        {"ShutdownCompRetardMsecTime",
         {&ShutdownParamData::getShutdownCompRetardMsecTime, "IN_SHUTDOWN_COMP_RET_MSEC", false}},
    };
    return table;
}

// Looks in the map itself rather than through a getter, as a getter could fill in the default and
// hide that the key was absent.
std::string stored(const ShutdownParamData &data, const NamedGetter &getter)
{
    const Map &map = getter.ups ? data.upsParams() : data.osParams();
    const auto found = map.find(getter.key);
    // The marker differs from an empty string, which is a text the record can really hold.
    return found == map.end() ? std::string("<missing>") : found->second;
}

// Sets just the six values that the time calculations are tested with, all in seconds. The
// arguments follow the sequence: start delay, external command wait, OS time, then outlets A, B
// and C.
ShutdownParamData timings(int delay, int external, int exe, int a, int b, int c)
{
    ShutdownParamData data;
    data.setShutdownDelayTime(delay);
    data.setWaitExternalCmdTime(external);
    data.setShutdownExeTime(exe);
    data.setExternalDeviceWaitTimeA(a);
    data.setExternalDeviceWaitTimeB(b);
    data.setExternalDeviceWaitTimeC(c);
    return data;
}
} // namespace

// Each private slot without the _data suffix is a test. The record under test is created inside
// each test, so no state passes from one row to the next.
class TestShutdownParamData : public QObject
{
    Q_OBJECT

private slots:
    void defaultsOfEmptyRecord_data();
    void defaultsOfEmptyRecord();
    void typedRead_data();
    void typedRead();
    void settersWriteDecimalTextToTheirPart();
    void derivedTimings_data();
    void derivedTimings();
    void outletAEffectiveTime_data();
    void outletAEffectiveTime();
    void elapsedOutletTime_data();
    void elapsedOutletTime();
    void requestRecordStartsBlank();
};

// Gives one row per getter, with the number an empty record must answer. The names must match
// those in getters().
void TestShutdownParamData::defaultsOfEmptyRecord_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("expected");
    const std::map<QString, int> defaults = {
        {"UPSOutputConcent", 0},
        {"WaitTime", 60},
        {"ShutdownDelayTime", 0},
        {"WaitExternalCmdTime", 0},
        {"ShutdownExeTime", 180},
        {"OSShutdownMode", 0},
        {"VirtualSvrShutdownMode", 0},
        {"UPSAutoStopType", 1},
        {"VirtualSvrGuestShutdownMode", 0},
        {"ExternalDeviceWaitTimeA", 0},
        {"ExternalDeviceWaitTimeB", 0},
        {"ExternalDeviceWaitTimeC", 0},
        {"ShutdownCompRetardMsecTime", 2000},
    };
    // The getter's name serves both as the row's title in the test output and as its first column.
    for (const auto &entry : defaults)
        QTest::newRow(qPrintable(entry.first)) << entry.first << entry.second;
}

// An empty record answers each default and then holds it, so a second read
// finds a convertible value.
void TestShutdownParamData::defaultsOfEmptyRecord()
{
    QFETCH(QString, getter);
    QFETCH(int, expected);
    const NamedGetter &named = getters().at(getter);
    ShutdownParamData data;
    QCOMPARE(named.get(data), expected);
    // Must come after the first read, since that read is what puts the default into the map.
    QCOMPARE(stored(data, named), std::to_string(expected));
    QCOMPARE(named.get(data), expected);
    // Reading one part never touches the other.
    QVERIFY((named.ups ? data.osParams() : data.upsParams()).empty());
}

// The rows show which texts count as a number. Convertible text stays in the map exactly as it
// was; other text is replaced by the default, as storedAfter records.
void TestShutdownParamData::typedRead_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("text"); // "<missing>": the key is absent from a non-empty map
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("storedAfter");

    QTest::newRow("missing key in a filled map") << "ShutdownExeTime"
                                                 << "<missing>" << 180 << "180";
    QTest::newRow("letters only") << "WaitTime"
                                  << "abc" << 60 << "60";
    QTest::newRow("empty text") << "WaitTime"
                                << "" << 60 << "60";
    // The number is 45 but the stored text keeps its blank, so a successful read does not tidy the
    // map.
    QTest::newRow("leading blank kept") << "WaitTime"
                                        << " 45" << 45 << " 45";
    // Conversion stops at the first character that is no digit, and the rest is no error: "45abc"
    // reads as 45.
    QTest::newRow("digits then letters") << "WaitTime"
                                         << "45abc" << 45 << "45abc";
    QTest::newRow("negative") << "WaitTime"
                              << "-5" << -5 << "-5";
    // A number that does not fit an int counts as unreadable, so the default 60 replaces it
    // instead of a clamped or wrapped value.
    QTest::newRow("beyond 32 bits") << "WaitTime"
                                    << "99999999999" << 60 << "60";
    QTest::newRow("below 32 bits") << "WaitTime"
                                   << "-99999999999" << 60 << "60";
    // The largest int is still accepted, which fixes the boundary between this row and the
    // overflowing ones.
    QTest::newRow("32-bit maximum") << "WaitTime"
                                    << "2147483647" << INT_MAX << "2147483647";
    QTest::newRow("UPS part") << "ExternalDeviceWaitTimeB"
                              << "x" << 0 << "0";
    QTest::newRow("UPS auto stop") << "UPSAutoStopType"
                                   << "0" << 0 << "0";
}

void TestShutdownParamData::typedRead()
{
    QFETCH(QString, getter);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, storedAfter);
    const NamedGetter &named = getters().at(getter);

    // The extra key keeps the map from being empty and shows at the end that repairing one value
    // leaves its neighbours alone.
    Map part = {{"OTHER_KEY", "1"}};
    if (text != "<missing>")
        part[named.key] = text.toStdString();
    // The first constructor argument is the OS map and the second the UPS map, so the filled part
    // must go to the side its getter reads.
    ShutdownParamData data = named.ups ? ShutdownParamData({}, part) : ShutdownParamData(part, {});

    QCOMPARE(named.get(data), expected);
    QCOMPARE(QString::fromStdString(stored(data, named)), storedAfter);
    QCOMPARE((named.ups ? data.upsParams() : data.osParams()).at("OTHER_KEY"), std::string("1"));
}

// Sets each value once and compares both whole maps, so a value under a wrong key, in the wrong
// map or stored in addition makes the test fail. No getter of a stored number runs before the
// comparison, because it could add a default.
void TestShutdownParamData::settersWriteDecimalTextToTheirPart()
{
    ShutdownParamData data;
    data.setUPSOutputConcent(2);
    data.setWaitTime(-7);
    data.setShutdownDelayTime(10);
    data.setWaitExternalCmdTime(20);
    data.setShutdownExeTime(180);
    data.setOSShutdownMode(1);
    data.setVirtualSvrShutdownMode(1);
    data.setUPSAutoStopType(0);
    data.setVirtualSvrGuestShutdownMode(1);
    data.setExternalDeviceWaitTimeA(300);
    // The smallest int checks that the sign and all ten digits are written.
    data.setExternalDeviceWaitTimeB(INT_MIN);
    data.setExternalDeviceWaitTimeC(0);
    // This value is text, and its outer blanks must survive unchanged.
    data.setUPSIndex(" ups-1 ");

    const Map os = {{"WAIT_TIME", "-7"},
                    {"SHUTDOWN_DELAY_TIME", "10"},
                    {"WAIT_EXTERNAL_CMD_TIME", "20"},
                    {"SHUTDOWN_EXE_TIME", "180"},
                    {"OS_SHUTDOWN_MODE", "1"},
                    {"VIRTUAL_SERVER_SHUTDOWN_MODE", "1"},
                    {"GUEST_OS_SHUTDOWN_MODE", "1"}};
    const Map ups = {{"SELECT_UPS_OUTPUT_CONCENT", "2"}, {"UPS_AUTO_STOP", "0"},
                     {"CONCENT_A_OTHER_TIME", "300"},    {"CONCENT_B_OTHER_TIME", "-2147483648"},
                     {"CONCENT_C_OTHER_TIME", "0"},      {"UPS_INDEX", " ups-1 "}};
    QCOMPARE(data.osParams(), os);
    QCOMPARE(data.upsParams(), ups);

    // The run-time fields start as a fresh record's and copy along.
    QCOMPARE(data.execType(), 0);
    QCOMPARE(data.upsEvent(), -1);
    QCOMPARE(data.outletBPending(), 1);
    QCOMPARE(data.outletCPending(), 1);
    data.setExecType(3);
    data.setUpsEvent(2001);
    data.setOutletBPending(0);
    // The copy is taken after the changes, so it must carry the changed fields, the untouched
    // outletCPending and the maps.
    const ShutdownParamData copy(data);
    QCOMPARE(copy.execType(), 3);
    QCOMPARE(copy.upsEvent(), 2001);
    QCOMPARE(copy.outletBPending(), 0);
    QCOMPARE(copy.outletCPending(), 1);
    QCOMPARE(copy.osParams(), os);
}

// An outlet's remaining time is its own time less the start delay and external wait. With 10 + 20,
// B's 300 leaves 270. The total is the larger of the longest outlet time and delay + external + OS
// time: 300 against 210 in the first row, 360 against 200 in the third.
void TestShutdownParamData::derivedTimings_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("external");
    QTest::addColumn<int>("exe");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("longestOutlet");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("remainingABC");
    QTest::addColumn<QList<int>>("valueBC");

    QTest::newRow("outlet B longest") << 10 << 20 << 180 << 0 << 300 << 100 << 300 << 300
                                      << QList<int>{0, 270, 70} << QList<int>{270, 70};
    QTest::newRow("outlet A before the script wait")
        << 10 << 20 << 180 << 5 << 300 << 100 << 300 << 300 << QList<int>{0, 270, 70}
        << QList<int>{270, 70};
    QTest::newRow("sequence longer than outlets")
        << 60 << 120 << 180 << 200 << 100 << 30 << 200 << 360 << QList<int>{20, 0, 0}
        << QList<int>{-80, -150};
    QTest::newRow("C longest, A and B equal") << 0 << 0 << 0 << 50 << 50 << 90 << 90 << 90
                                              << QList<int>{50, 50, 90} << QList<int>{50, 90};
    // Values straight from a damaged file must not wrap around.
    QTest::newRow("sums saturate")
        << INT_MAX << INT_MAX << INT_MAX << 0 << INT_MIN << 0 << 0 << INT_MAX << QList<int>{0, 0, 0}
        << QList<int>{INT_MIN, INT_MIN};
}

// remainingABC holds times cut off at 0, while valueBC holds the same differences with their sign:
// B's 100 - 180 gives 0 in one and -80 in the other.
void TestShutdownParamData::derivedTimings()
{
    QFETCH(int, delay);
    QFETCH(int, external);
    QFETCH(int, exe);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, longestOutlet);
    QFETCH(int, total);
    QFETCH(QList<int>, remainingABC);
    QFETCH(QList<int>, valueBC);

    ShutdownParamData data = timings(delay, external, exe, a, b, c);
    QCOMPARE(data.getExternalDeviceWaitTime(), longestOutlet);
    QCOMPARE(data.getTotalVYXShutdownExeTime(), total);
    QCOMPARE(data.getStoredWaitTimeRemainingOutletA(), remainingABC[0]);
    QCOMPARE(data.getWaitTimeRemainingOutletB(), remainingABC[1]);
    QCOMPARE(data.getWaitTimeRemainingOutletC(), remainingABC[2]);
    QCOMPARE(data.getWaitTimeRemainingOutletBValue(), valueBC[0]);
    // In the saturating row C is 0 - (INT_MAX + INT_MAX) and must give INT_MIN. Had the sum been
    // limited to INT_MAX first, the result would be -2147483647, so the limit has to be applied
    // after the subtraction.
    QCOMPARE(data.getWaitTimeRemainingOutletCValue(), valueBC[1]);
    // The rows with a lead of 10 + 20 also check the form that takes a time directly: 5 - 30 =
    // -25, not cut off at 0.
    if (delay == 10 && external == 20)
        QCOMPARE(data.getWaitTimeRemainingOutletValue(5), -25);
}

// Outlet A powers this computer: it stops no earlier than the sequence's
// end and outlets B and C, and no later than a UPS order can carry.
void TestShutdownParamData::outletAEffectiveTime_data()
{
    QTest::addColumn<QList<int>>("times"); // start delay, external wait, OS time, A, B, C
    QTest::addColumn<int>("effective");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("storedRemaining");

    // With nothing set but the OS time, outlet A's stored 0 is raised to the sequence's end at
    // 180, while the stored remainder stays 0.
    QTest::newRow("defaults") << QList<int>{0, 0, 180, 0, 0, 0} << 180 << 180 << 0;
    // The sequence ends at 10 + 20 + 180 = 210, so A's 60 is raised to 210. Less the lead of 30,
    // that leaves 180, against 60 - 30 = 30 for the stored value.
    QTest::newRow("A before the OS has shut down")
        << QList<int>{10, 20, 180, 60, 15, 40} << 210 << 180 << 30;
    QTest::newRow("A exactly at the sequence's end")
        << QList<int>{10, 20, 30, 60, 0, 0} << 60 << 30 << 30;
    QTest::newRow("A after the sequence kept")
        << QList<int>{10, 20, 30, 300, 0, 0} << 300 << 270 << 270;
    QTest::newRow("B later than A") << QList<int>{0, 0, 20, 10, 300, 0} << 300 << 300 << 10;
    QTest::newRow("C later than A and B") << QList<int>{0, 0, 20, 10, 200, 250} << 250 << 250 << 10;
    // The longest order is 1800 s, counted from the end of the lead: 60 + 120 + 1800 = 1980. The
    // stored remainder is not limited and stays 3000 - 180 = 2820.
    QTest::newRow("A beyond the longest order")
        << QList<int>{60, 120, 180, 3000, 0, 0} << 1980 << 1800 << 2820;
    QTest::newRow("A at the longest order")
        << QList<int>{0, 0, 0, 1800, 0, 0} << 1800 << 1800 << 1800;
    // The limit wins over the rule that A must not stop before B: B asks for 2000 and A still gets
    // 1800.
    QTest::newRow("B beyond the longest order")
        << QList<int>{0, 0, 20, 0, 2000, 0} << 1800 << 1800 << 0;
    // Values straight from a damaged file must not wrap around.
    QTest::newRow("sums saturate")
        << QList<int>{INT_MAX, INT_MAX, INT_MAX, 0, 0, 0} << INT_MAX << 0 << 0;
}

void TestShutdownParamData::outletAEffectiveTime()
{
    QFETCH(QList<int>, times);
    QFETCH(int, effective);
    QFETCH(int, remaining);
    QFETCH(int, storedRemaining);
    ShutdownParamData data = timings(times[0], times[1], times[2], times[3], times[4], times[5]);
    QCOMPARE(data.getEffectiveExternalDeviceWaitTimeA(), effective);
    QCOMPARE(data.getWaitTimeRemainingOutletA(), remaining);
    QCOMPARE(data.getStoredWaitTimeRemainingOutletA(), storedRemaining);
    // The stored value itself stays as it is.
    QCOMPARE(data.getExternalDeviceWaitTimeA(), times[3]);
}

// The lead in these rows is 30, so 300 leaves 270 before the elapsed time is taken off.
void TestShutdownParamData::elapsedOutletTime_data()
{
    QTest::addColumn<int>("t");
    QTest::addColumn<qlonglong>("elapsed");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("part elapsed") << 300 << 50LL << 220LL;
    QTest::newRow("nothing elapsed") << 300 << 0LL << 270LL;
    QTest::newRow("all elapsed") << 300 << 400LL << 0LL;
    QTest::newRow("time before the script wait") << 20 << 0LL << 0LL;
    // Shows that the cut-off at 0 comes first: 20 - 30 becomes 0, and 0 - (-100) is 100.
    // Subtracting everything at once would give 90.
    QTest::newRow("time before the wait, negative elapsed") << 20 << -100LL << 100LL;
    QTest::newRow("elapsed beyond 32 bits") << 300 << 5000000000LL << 0LL;
}

void TestShutdownParamData::elapsedOutletTime()
{
    QFETCH(int, t);
    QFETCH(qlonglong, elapsed);
    QFETCH(qlonglong, expected);
    ShutdownParamData data = timings(10, 20, 180, 0, 0, 0);
    QCOMPARE(data.getSubtractsUPSShutdownElapseTimeSec(t, elapsed), expected);
}

// Covers the record that carries a shutdown request: its starting values, -1 for no event and 0
// elsewhere, and that a copy keeps values changed through the setters.
void TestShutdownParamData::requestRecordStartsBlank()
{
    ShutdownData request("EXEC_USER_SHUTDOWN_PROC");
    QCOMPARE(request.execCommand(), std::string("EXEC_USER_SHUTDOWN_PROC"));
    QCOMPARE(request.eventId, -1);
    QCOMPARE(request.timerHandle, 0ULL);
    QCOMPARE(request.procCmd(), 0);
    QCOMPARE(request.bootEnable, 0);
    QCOMPARE(request.intervalMinutes, 0LL);
    QCOMPARE(request.waitTimeShutdownStart(), 0LL);
    request.setWaitTimeShutdownStart(90);
    request.setProcCmd(4);
    const ShutdownData copy = request;
    QCOMPARE(copy.waitTimeShutdownStart(), 90LL);
    QCOMPARE(copy.procCmd(), 4);
}

// No application object is created, as nothing here needs an event loop. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestShutdownParamData)
#include "tst_shutdownparamdata.moc"
