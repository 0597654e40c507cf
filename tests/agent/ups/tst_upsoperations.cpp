/*
 * Runs UPSDllUtils against a fake UPS library and checks what reaches the device, what the caller
 * gets back and what is logged. A test first scripts the fake unit (attribute flags, stored
 * values, results to fail with), then adopts a layer, which reads the attributes and values into
 * that layer, and then calls the operation under test. Scripting that adoption must see therefore
 * comes before adopt(), and a changed flag needs a new layer. The fake is one shared instance that
 * records calls in order, so tests call takeCalls() to drop earlier calls before comparing exact
 * lists.
 */
#include "UpsLayerFixture.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace UpsLayerFixture;

namespace {
const std::string kDevice = "COM:/dev/ttyS0";

// There is one fake for the whole process, so whatever a test scripts stays in force until init()
// resets it.
FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// Returns a reference to the live unit: a result changed through it after adoption takes effect on
// the layer's next call.
FakeUpsUnit &ups()
{
    return fake().unit(kDevice);
}

// The recorded calls of one kind, without the device name.
QStringList calls(const std::string &kind)
{
    QStringList found;
    const std::string prefix = kind + " " + kDevice;
    for (const std::string &call : fake().callsStartingWith(prefix))
        found << QString::fromStdString(call.substr(prefix.size())).trimmed();
    return found;
}

// Upper limit in milliseconds for the QTRY macros, which poll and return as soon as the condition
// holds.
constexpr int kWait = 5000;
// The largest 64-bit value, passed as an outlet delay to say that this outlet gets no order of its
// own. Zero cannot serve for that, since a delay of 0 is still sent, raised to 12.
constexpr qulonglong kNone = ~0ULL;
} // namespace

// Qt Test finds the tests through the private slots and runs them in declaration order. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestUpsOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shutdownOrders_data();
    void shutdownOrders();
    void rawCommand_data();
    void rawCommand();
    void tests();
    void outletControl_data();
    void outletControl();
    void everythingFailsWithoutConnection();
    void adoptionReadsInOrder();
    void adoptionStopsAtFailingAttribute();
    void setters_data();
    void setters();
    void combinedSetters();
    void getters();
    void gettersWithoutConnection();

private:
    // Lives as long as the test object, so every test shares the one directory; it is removed when
    // the object is destroyed.
    QTemporaryDir m_root;
};

void TestUpsOperations::initTestCase()
{
    makeRoot(m_root);
}

// Runs before each test and again before each data row, so no scripting leaks from one row to the
// next. The reset has to come first, or it would wipe the standard unit just set up.
void TestUpsOperations::init()
{
    fake().reset();
    standardUnit(kDevice);
}

// An expected order reads "type delay restart". Outlet B goes out as type 5 and outlet C as type
// 6, both ahead of the main order, whose type is the first column. Delays under 12 are raised to
// 12, for the main order as well: 5 becomes 12 in the first row. The last row passes 2^32 + 100,
// which would turn into 100 if cut to 32 bits; the layer has to send the 32-bit maximum instead,
// which the unit refuses.
void TestUpsOperations::shutdownOrders_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qulonglong>("delay");
    QTest::addColumn<qulonglong>("restart");
    QTest::addColumn<qulonglong>("delayB");
    QTest::addColumn<qulonglong>("delayC");
    QTest::addColumn<bool>("outletB");
    QTest::addColumn<int>("failingType");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<int>("result");

    QTest::newRow("short delay, no outlets")
        << 1 << 5ull << 0ull << kNone << kNone << true << -1 << QStringList{"1 12 0"} << 0;
    QTest::newRow("outlets B and C first") << 3 << 60ull << 0ull << 30ull << 40ull << true << -1
                                           << QStringList{"5 30 0", "6 40 0", "3 60 0"} << 0;
    // Outlet B has a delay of 30 here, yet no type 5 order may appear, because its attribute is
    // read-only. Outlet C is not affected.
    QTest::newRow("no switchable outlet B") << 3 << 60ull << 0ull << 30ull << 40ull << false << -1
                                            << QStringList{"6 40 0", "3 60 0"} << 0;
    QTest::newRow("outlet delays raised to 12") << 2 << 0ull << 0ull << 5ull << 0ull << true << -1
                                                << QStringList{"5 12 0", "6 12 0", "2 12 0"} << 0;
    QTest::newRow("scheduled restart")
        << 4 << 30ull << 1ull << kNone << kNone << true << -1 << QStringList{"4 30 1"} << 0;
    // The unit refuses type 5, but the main order still goes out and its success alone gives the
    // result 0.
    QTest::newRow("a failed outlet order does not decide")
        << 1 << 20ull << 0ull << 15ull << kNone << true << 5 << QStringList{"5 15 0", "1 20 0"}
        << 0;
    QTest::newRow("refused main order")
        << 1 << 20ull << 0ull << kNone << kNone << true << 1 << QStringList{"1 20 0"} << -1;
    // The layer sets no upper bound of its own below the 32-bit limit: 1801 is sent unchanged and
    // the refusal comes back as -1.
    QTest::newRow("delay the UPS cannot take")
        << 1 << 1801ull << 0ull << kNone << kNone << true << -1 << QStringList{"1 1801 0"} << -1;
    // Must not wrap into an accepted 100 s.
    QTest::newRow("delay beyond 32 bits") << 1 << 4294967396ull << 0ull << kNone << kNone << true
                                          << -1 << QStringList{"1 4294967295 0"} << -1;
}

void TestUpsOperations::shutdownOrders()
{
    QFETCH(int, type);
    QFETCH(qulonglong, delay);
    QFETCH(qulonglong, restart);
    QFETCH(qulonglong, delayB);
    QFETCH(qulonglong, delayC);
    QFETCH(bool, outletB);
    QFETCH(int, failingType);
    QFETCH(QStringList, orders);
    QFETCH(int, result);
    // Adoption reads the flag, so this has to be set before adopt(); afterwards the layer would
    // still take outlet B for switchable.
    if (!outletB)
        ups().attributes["OUTLET_B_ONOFF"].flag = RO;
    if (failingType >= 0)
        ups().shutdownResults[failingType] = UT_ERR_IO;
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(
        layer.execShutdown(static_cast<UPS_SHUTDOWN_TYPE>(type), delay, restart, delayB, delayC),
        result);
    // Comparing the whole list checks the sequence and also that no extra order was sent.
    QCOMPARE(calls("Shutdown"), orders);
    // The log is polled because the line need not be there yet when the call returns. The error
    // code is left out of the match, since the failing rows fail for different reasons.
    if (result != 0)
        QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] sendUPSShutdown() Failed : "), kWait);
}

// Pins the length limit from both sides: 15 characters pass, while 16 give an empty reply although
// the unit has an answer scripted for them. A reply of 3000 characters must come back empty, not
// cut short.
void TestUpsOperations::rawCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("scripted");
    QTest::addColumn<QString>("reply");
    const QString status = "(230.0 230.0 230.0 012 50.0 13.6 25.0 00001001)";
    QTest::newRow("status query") << "Q1" << status << status;
    QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO"
                                   << "ok"
                                   << "ok";
    QTest::newRow("16 characters refused") << "ABCDEFGHIJKLMNOP"
                                           << "ok"
                                           << "";
    QTest::newRow("no reply") << "XX"
                              << ""
                              << "";
    QTest::newRow("reply longer than the buffer") << "F" << QString(3000, 'r') << "";
}

void TestUpsOperations::rawCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, scripted);
    QFETCH(QString, reply);
    // With no entry in rawReplies the unit has no answer for the command, which is how the "no
    // reply" row is made.
    if (!scripted.isEmpty())
        ups().rawReplies[command.toStdString()] = scripted.toStdString();
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(QString::fromStdString(layer.sendRawCommandForUI(command.toStdString())), reply);
    // The return value shows failure only as an empty string, so the log is where the failure can
    // be told.
    if (reply.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] sendUPSRawCmd() Failed : "), kWait);
    // A command reaches the UPS at most once, whatever its reply.
    QVERIFY(calls("SendRawCmd").size() <= 1);
}

// The buzzer test is sent as test 0 and the self test as test 1. On failure the caller sees just
// -1, while the library's own code, -206, goes to the log.
void TestUpsOperations::tests()
{
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(layer.execBuzzerTest(), 0);
    QCOMPARE(layer.execSelfTest(), 0);
    QCOMPARE(calls("Test"), (QStringList{"0 \"\"", "1 \"\""}));
    ups().testResult = UT_ERR_READ_FAILED;
    QCOMPARE(layer.execSelfTest(), -1);
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] sendUPSTest() Failed : -206"), kWait);
}

// The type is the number the library must receive for the operation. For both outlets the start
// type is the stop type plus 16: 18 and 2 for B, 20 and 4 for C.
void TestUpsOperations::outletControl_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("state");
    QTest::newRow("start B") << "startB" << 18 << "OUTLET_B_ONOFF"
                             << "1";
    QTest::newRow("stop B") << "stopB" << 2 << "OUTLET_B_ONOFF"
                            << "0";
    QTest::newRow("start C") << "startC" << 20 << "OUTLET_C_ONOFF"
                             << "1";
    QTest::newRow("stop C") << "stopC" << 4 << "OUTLET_C_ONOFF"
                            << "0";
}

void TestUpsOperations::outletControl()
{
    QFETCH(QString, operation);
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, state);
    // The table can carry only a name, so this map turns it into the member call. at() throws on a
    // name that is missing here, where operator[] would quietly add an empty function.
    const std::map<QString, std::function<int(UPSDllUtils &)>> operations = {
        {"startB", [](UPSDllUtils &l) { return l.startOutputBControl(); }},
        {"stopB", [](UPSDllUtils &l) { return l.stopOutputBControl(); }},
        {"startC", [](UPSDllUtils &l) { return l.startOutputCControl(); }},
        {"stopC", [](UPSDllUtils &l) { return l.stopOutputCControl(); }}};
    const auto run = operations.at(operation);
    // The unit starts in the opposite state, for example "0" before "start B". The expected state
    // can then not be a leftover from adoption; it has to come from the switch and the read after
    // it.
    ups().properties[key.toStdString()] = state == "1" ? "0" : "1";
    UPSDllUtils layer;
    adopt(layer);
    // Adoption reads this same key, so its calls must go before the single read-back can be
    // counted.
    fake().takeCalls();

    QCOMPARE(run(layer), 0);
    QCOMPARE(calls("ControlOutlet"), QStringList{QString::number(type)});
    QCOMPARE(calls("GetProperty"), QStringList{key}); // the new state is read back
    const std::string cached =
        key == "OUTLET_B_ONOFF" ? layer.getOutputBState() : layer.getOutputCState();
    QCOMPARE(QString::fromStdString(cached), state);

    // The UPS switched, but the state could not be read back: not a success.
    ups().propertyResults[key.toStdString()] = UT_ERR_READ_FAILED;
    QCOMPARE(run(layer), -1);
    // The read-back is still scripted to fail, so -1 alone would not tell the two failures apart.
    // The missing GetProperty call does: after a refused switch the layer does not read the state.
    ups().outletResult = UT_ERR_IO;
    fake().takeCalls();
    QCOMPARE(run(layer), -1);
    QVERIFY(calls("GetProperty").isEmpty());
}

// The layer is never adopted here. Operations that need a device return -1, an empty string or a
// null result, while setters that skip unwritable keys return 0. The final check proves that none
// of them called the library.
void TestUpsOperations::everythingFailsWithoutConnection()
{
    UPSDllUtils layer;
    fake().takeCalls();
    QCOMPARE(layer.sendRawCommandForUI("Q1"), std::string());
    QCOMPARE(layer.execBuzzerTest(), -1);
    QCOMPARE(layer.execSelfTest(), -1);
    QCOMPARE(layer.execShutdown(UPS_SHUTDOWN_UNTIL_RECOVER, 60, 0, 30, 30), -1);
    QCOMPARE(layer.startOutputBControl(), -1);
    QCOMPARE(layer.stopOutputCControl(), -1);
    QCOMPARE(layer.setBatteryTest(0), -1);
    QCOMPARE(layer.setBatteryChangeInfo("20240101", "20240101"), -1);
    QCOMPARE(layer.setInstallationData("20240101"), -1);
    // Setters that write only writable keys find none and have nothing to do.
    QCOMPARE(layer.setMaxBackupTime(30), 0);
    QCOMPARE(layer.setOutputDelayInfo(0, 0, 0), 0);
    QCOMPARE(layer.setOutletBShutdownOutputOFFDelay(30), 0);
    QVERIFY(!layer.getUPSProperty("MODEL"));
    QVERIFY(!layer.getUPSAttribute("MODEL"));
    QVERIFY(fake().takeCalls().empty());
}

// One attribute is made write-only, so 30 attributes are read but only 29 values. The second half
// runs the adoption again through updateUpsInfo() with a failing status read.
void TestUpsOperations::adoptionReadsInOrder()
{
    ups().attributes["FUNCTION_TEST"].flag = 0x1; // write-only
    UPSDllUtils layer;
    fake().takeCalls();
    adopt(layer);
    const std::vector<std::string> all = fake().takeCalls();
    std::vector<std::string> kinds;
    for (const std::string &call : all)
        kinds.push_back(call.substr(0, call.find(' ')));
    // Every attribute, then every readable value, then status, range and extra status.
    QCOMPARE(std::count(kinds.begin(), kinds.end(), "GetAttribute"), 30L);
    QCOMPARE(std::count(kinds.begin(), kinds.end(), "GetProperty"), 29L);
    // Searching from the back finds the last attribute read. The distance from it to rend() is its
    // index plus one: with the attributes at 0 to 29 that gives 30, which must not exceed the
    // index of the first value read.
    const auto lastAttribute = std::find(kinds.rbegin(), kinds.rend(), "GetAttribute");
    const auto firstProperty = std::find(kinds.begin(), kinds.end(), "GetProperty");
    QVERIFY(kinds.rend() - lastAttribute <= firstProperty - kinds.begin());
    // Stepping back three from end() needs at least three calls; the counts checked above
    // guarantee that, because a failed QCOMPARE leaves the function.
    QCOMPARE(std::vector<std::string>(kinds.end() - 3, kinds.end()),
             (std::vector<std::string>{"GetUPSStatus", "GetUPSStatusRange", "GetUPSExtraStatus"}));
    QCOMPARE(layer.getUPSIdentifyInfo(), std::string("AB1234UPS700"));

    // A failed status read skips range and extra status.
    ups().statusResult = UT_ERR_IO;
    layer.setShutdownExecTime(600);
    layer.updateUpsInfo();
    const std::vector<std::string> again = fake().takeCalls();
    QCOMPARE(again.back(), "GetUPSStatus " + kDevice);
    // The adoption forgets a shutdown time set for the previous connection.
    ups().statusResult = 0;
    // A remaining time of 1 is far below the 600 set before the update, so an empty observation
    // shows that the 600 no longer counts.
    ups().status.remainingTime = 1;
    QVERIFY(layer.observeUpsInfo().empty());
}

// Attributes are read in a fixed sequence that ends at the first failure. Keys ahead of RTC keep
// their values; for later ones the getters fall back to the same defaults as without a connection,
// such as "2" for the buzzer and "0" for an enable flag.
void TestUpsOperations::adoptionStopsAtFailingAttribute()
{
    ups().attributes.erase("RTC"); // the library does not know the key
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(layer.getBatteryTest(), std::string("1")); // before RTC: read
    QCOMPARE(layer.getBuzzerOnOff(), std::string("2")); // after RTC: nothing known
    QCOMPARE(layer.getShutdownParamEnable().outletB, std::string("0"));
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] getUPSAttribute() Failed : -50"), kWait);
}

// The cached column is what the unit holds at adoption, refusal is the code the library answers
// the write with (0 for none), and writes lists the exact text sent. Numbers are padded to the
// width of the key: 5 goes out as 005 for DELAY_START, 30 as 0030 for MAX_BACKUP_TIME.
void TestUpsOperations::setters_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("flag");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("result");
    // The delay rows share these flags so that the same attribute accepts whole minutes, tenths of
    // a minute and seconds.
    const uint delayFlags = RW | 0x4000 | 0x8000;

    QTest::newRow("start delay 005") << "delayStart" << 5 << "DELAY_START" << RW << "010" << 0
                                     << QStringList{"DELAY_START=005"} << 0;
    QTest::newRow("battery level 050")
        << "batteryLevel" << 50 << "REBOOT_BATTERY_LEVEL" << RW << "000" << 0
        << QStringList{"REBOOT_BATTERY_LEVEL=050"} << 0;
    QTest::newRow("maximum backup 0030") << "maxBackup" << 30 << "MAX_BACKUP_TIME" << RW << "0000"
                                         << 0 << QStringList{"MAX_BACKUP_TIME=0030"} << 0;
    // A read-only key is not an error for this setter, which returns 0 without writing. The "not
    // writable" row for the cold start below expects -1 in the same situation.
    QTest::newRow("maximum backup not writable")
        << "maxBackup" << 30 << "MAX_BACKUP_TIME" << RO << "0000" << 0 << QStringList{} << 0;
    // A value equal to the cached one counts as done. The other rows that expect a plain write
    // therefore start from a different cached value.
    QTest::newRow("same value is not sent")
        << "batteryTest" << 1 << "BATTERY_LIFE_TEST" << RW << "1" << 0 << QStringList{} << 0;
    QTest::newRow("battery test") << "batteryTest" << 0 << "BATTERY_LIFE_TEST" << RW << "1" << 0
                                  << QStringList{"BATTERY_LIFE_TEST=0"} << 0;
    QTest::newRow("cold start") << "coldStart" << 0 << "COLD_START" << RW << "1" << 0
                                << QStringList{"COLD_START=0"} << 0;
    QTest::newRow("auto reboot") << "autoReboot" << 0 << "AUTO_REBOOT" << RW << "1" << 0
                                 << QStringList{"AUTO_REBOOT=0"} << 0;
    QTest::newRow("not writable") << "coldStart" << 0 << "COLD_START" << RO << "1" << 0
                                  << QStringList{} << -1;
    QTest::newRow("UPS refuses") << "coldStart" << 0 << "COLD_START" << RW << "1"
                                 << int(UT_ERR_PARAMETER) << QStringList{"COLD_START=0"} << -1;
    // The layer and the UPS number the buzzer settings in opposite directions: 0 and 2 change
    // places and 1 stays.
    QTest::newRow("buzzer 0 is the UPS's 2")
        << "buzzer" << 0 << "BUZZER" << RW << "1" << 0 << QStringList{"BUZZER=2"} << 0;
    QTest::newRow("buzzer 1 stays")
        << "buzzer" << 1 << "BUZZER" << RW << "0" << 0 << QStringList{"BUZZER=1"} << 0;
    QTest::newRow("buzzer 2 is the UPS's 0")
        << "buzzer" << 2 << "BUZZER" << RW << "1" << 0 << QStringList{"BUZZER=0"} << 0;
    // 30 s is half a minute and is written ".5". The next row's 7 s is no multiple of 6 s, so
    // tenths cannot express it and it goes out as ":7".
    QTest::newRow("on delay 30 s as tenths") << "onA" << 30 << "ON_A_DELAY" << delayFlags << "01"
                                             << 0 << QStringList{"ON_A_DELAY=.5"} << 0;
    QTest::newRow("on delay 7 s as seconds") << "onA" << 7 << "ON_A_DELAY" << delayFlags << "01"
                                             << 0 << QStringList{"ON_A_DELAY=:7"} << 0;
    // The cache gives seconds, the UPS takes minutes: always sent.
    QTest::newRow("off delay 60 s sent though equal")
        << "offB" << 60 << "OFF_B_DELAY" << delayFlags << "01" << 0 << QStringList{"OFF_B_DELAY=01"}
        << 0;
    // 6000 s is 100 minutes, which no longer fits the two digits used for minutes (60 s is "01"),
    // so nothing is sent and the setter fails.
    QTest::newRow("delay without notation")
        << "offC" << 6000 << "OFF_C_DELAY" << delayFlags << "01" << 0 << QStringList{} << -1;
}

void TestUpsOperations::setters()
{
    QFETCH(QString, setter);
    QFETCH(int, argument);
    QFETCH(QString, key);
    QFETCH(uint, flag);
    QFETCH(QString, cached);
    QFETCH(int, refusal);
    QFETCH(QStringList, writes);
    QFETCH(int, result);
    // Gives all setters the same signature so that a row can name one; a new setter in the table
    // needs an entry here too.
    const std::map<QString, std::function<int(UPSDllUtils &, int)>> setters = {
        {"delayStart", [](UPSDllUtils &l, int v) { return l.setDelayStart(v); }},
        {"batteryLevel", [](UPSDllUtils &l, int v) { return l.setRebootBatteryLevelInfo(v); }},
        {"maxBackup", [](UPSDllUtils &l, int v) { return l.setMaxBackupTime(v); }},
        {"batteryTest", [](UPSDllUtils &l, int v) { return l.setBatteryTest(v); }},
        {"coldStart", [](UPSDllUtils &l, int v) { return l.setColdStart(v); }},
        {"autoReboot", [](UPSDllUtils &l, int v) { return l.setAutoReboot(v); }},
        {"buzzer", [](UPSDllUtils &l, int v) { return l.setBuzzerOnOff(v); }},
        {"onA", [](UPSDllUtils &l, int v) { return l.setOnOutletADelayInfo(v); }},
        {"offB", [](UPSDllUtils &l, int v) { return l.setOffOutletBDelayInfo(v); }},
        {"offC", [](UPSDllUtils &l, int v) { return l.setOffOutletCDelayInfo(v); }}};

    const std::string name = key.toStdString();
    ups().attributes[name].flag = flag;
    // Must be stored before adoption, since the layer compares a new value with the one it read
    // then.
    ups().properties[name] = cached.toStdString();
    if (refusal != 0)
        ups().setResults[name] = refusal;
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(setters.at(setter)(layer, argument), result);
    QCOMPARE(calls("SetProperty"), writes);
    // Rows that expect no write are skipped because first() needs a non-empty list. section('=',
    // 1) turns "DELAY_START=005" into "005", which must match both the unit's stored property and
    // the log line.
    if (result == 0 && !writes.isEmpty()) {
        // The cache holds what the UPS accepted.
        QCOMPARE(QString::fromStdString(ups().properties[name]), writes.first().section('=', 1));
        QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[INFO] setUPSProperty() Key:" + key +
                                                     " Value:" + writes.first().section('=', 1)),
                                 kWait);
    }
    // These checks are tied to the one refusing row, with the cold start key and the code -50. A
    // refusal row for another key or code would need them widened.
    if (refusal != 0) {
        QCOMPARE(layer.getColdStart(), std::string("1")); // the old value stays
        QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] setUPSProperty() Failed : -50"), kWait);
    }
}

// Covers setters that write several keys: which keys are skipped, in what order they go out and
// which failure decides the result. Scripted refusals pile up over the test, but each step writes
// keys that earlier refusals do not touch. Each change of a flag is followed by a new layer, as
// the older one keeps the flags it read.
void TestUpsOperations::combinedSetters()
{
    ups().attributes["OUTPUT_VOLTAGE"].flag = RO;
    UPSDllUtils layer;
    adopt(layer);
    fake().takeCalls();

    // Stops at the first refused write.
    ups().setResults["DELAY_START"] = UT_ERR_IO;
    // AUTO_REBOOT is written first. The refused DELAY_START is still recorded as a call, and the
    // battery level of 30 is never sent.
    QCOMPARE(layer.setRebootInfo(0, 20, 30), -1);
    QCOMPARE(calls("SetProperty"), (QStringList{"AUTO_REBOOT=0", "DELAY_START=020"}));
    fake().takeCalls();

    // Output voltage only where writable; both forced; the ranges are read again.
    QCOMPARE(layer.setSensitivity(120, 1), 0);
    QCOMPARE(calls("SetProperty"), QStringList{"INPUT_SENSITIVITY=1"});
    QCOMPARE(calls("GetUPSStatusRange").size(), 1);
    fake().takeCalls();
    ups().setResults["INPUT_SENSITIVITY"] = UT_ERR_IO;
    QCOMPARE(layer.setSensitivity(120, 2), -1);
    // The range read belongs to the success path alone: a refused sensitivity must not trigger it.
    QVERIFY(calls("GetUPSStatusRange").isEmpty());
    fake().takeCalls();

    // Outlet B not writable: A and C only.
    UPSDllUtils second;
    ups().attributes["ON_B_DELAY"].flag = RO;
    adopt(second);
    fake().takeCalls();
    // Seconds become minutes, 60 to "01" and 120 to "02". The skipped outlet B does not turn the
    // result into a failure.
    QCOMPARE(second.setOutputDelayInfo(60, 60, 120), 0);
    QCOMPARE(calls("SetProperty"), (QStringList{"ON_A_DELAY=01", "ON_C_DELAY=02"}));
    fake().takeCalls();

    // The outlet A write decides the output-off delays.
    ups().setResults["OFF_B_DELAY"] = UT_ERR_IO;
    // The sequence is B, C, then A. The refusal for B neither stops the other two writes nor shows
    // in the result; the refusal for A does.
    QCOMPARE(second.setShutdownOutputOFFDelayInfo(0, 0, 0), 0);
    QCOMPARE(calls("SetProperty"),
             (QStringList{"OFF_B_DELAY=00", "OFF_C_DELAY=00", "OFF_A_DELAY=00"}));
    ups().setResults["OFF_A_DELAY"] = UT_ERR_IO;
    QCOMPARE(second.setShutdownOutputOFFDelayInfo(0, 0, 0), -1);
    fake().takeCalls();

    // An installation date the UPS cannot hold is kept in the cache only.
    ups().attributes["UPS_INSTALLATION"].flag = RO;
    UPSDllUtils third;
    adopt(third);
    fake().takeCalls();
    // The first argument is the replacement date, which is written to the UPS. The second is the
    // installation date, whose key is read-only here and so produces no write.
    QCOMPARE(third.setBatteryChangeInfo("20240301", "20240302"), 0);
    QCOMPARE(calls("SetProperty"), QStringList{"BATTERY_REPLACE=20240301"});
    QCOMPARE(third.getBatteryChangeInfo().installationDate, std::string("20240302"));
    QCOMPARE(third.getBatteryChangeInfo().replaceDate, std::string("20240301"));
    ups().setResults["BATTERY_REPLACE"] = UT_ERR_IO;
    // When the replacement write is refused, the installation date is not updated either, although
    // it would have gone to the cache only.
    QCOMPARE(third.setBatteryChangeInfo("20250301", "20250302"), -1);
    QCOMPARE(third.getBatteryChangeInfo().installationDate, std::string("20240302"));
}

// Checks how stored texts are turned into what the caller sees: "030" loses its leading zero, ".5"
// minutes becomes 30 seconds and the UPS's buzzer code 0 is shown as 2. An enable flag is "0"
// where the attribute is read-only.
void TestUpsOperations::getters()
{
    ups().properties["DELAY_START"] = "030";
    ups().properties["ON_B_DELAY"] = ".5";
    ups().properties["BUZZER"] = "0";
    ups().attributes["ON_C_DELAY"].flag = RO;
    UPSDllUtils layer;
    adopt(layer);
    QCOMPARE(layer.getBuzzerOnOff(), std::string("2"));
    QCOMPARE(toQt(layer.getBuzzerSettingList()), (QStringList{"0", "1", "2"}));
    QCOMPARE(layer.getRebootInfo().delayStart, std::string("30"));
    QCOMPARE(layer.getRebootInfo().rebootBatteryLevel, std::string("0"));
    QCOMPARE(layer.getOutputDelayInfo().onADelay, std::string("60"));
    QCOMPARE(layer.getOutputDelayInfo().onBDelay, std::string("30"));
    QCOMPARE(layer.getOutputDelayInfoEnable().onBDelay, std::string("1"));
    QCOMPARE(layer.getOutputDelayInfoEnable().onCDelay, std::string("0"));
    // rfind() with position 0 can match only at the start, so this is a prefix test. After the
    // single seconds the list goes on in steps of 6 s, a tenth of a minute each.
    QVERIFY(layer.getOutputDelayList().onADelay.rfind("0,1,2,3,4,5,6,7,8,9,12,18,", 0) == 0);
    QCOMPARE(toQt(layer.getInputSensitivityList()), (QStringList{"1", "2", "3"}));
    QCOMPARE(toQt(layer.getOutputVoltageList()), (QStringList{"100", "120"}));
    QCOMPARE(layer.getShutdownParamEnable().maxBackupTime, std::string("1"));
    QVERIFY(layer.checkSupportInstallation());

    // A UPS that is never silent on battery: the codes 0 and 1, shown as 1 and 2.
    ups().attributes["BUZZER"] = UPS_ATTRIBUTE{RW, 0, 0, "0:BuzzerOn,1:OFF@BatterMode"};
    ups().properties.erase("BUZZER");
    // Replaces the RW set two lines above with write-only, so adoption does not try to read the
    // value just erased. The setting list still comes from the attribute's option text.
    ups().attributes["BUZZER"].flag = 0x1;
    UPSDllUtils other;
    adopt(other);
    QCOMPARE(toQt(other.getBuzzerSettingList()), (QStringList{"1", "2"}));
    QCOMPARE(other.getBuzzerOnOff(), std::string("2")); // no value read
}

// Getters must give usable defaults before any adoption: "2" for the buzzer, "0" for a reboot
// delay and the enable flags, and empty lists.
void TestUpsOperations::gettersWithoutConnection()
{
    UPSDllUtils layer;
    QCOMPARE(layer.getBuzzerOnOff(), std::string("2"));
    QCOMPARE(layer.getBatteryTest(), std::string());
    QCOMPARE(layer.getRebootInfo().delayStart, std::string("0"));
    QCOMPARE(layer.getBatteryTestEnable(), std::string("0"));
    QCOMPARE(layer.getRebootInfoEnable().autoReboot, std::string("0"));
    QVERIFY(layer.getBuzzerSettingList().empty());
    QCOMPARE(layer.getOutputDelayList().onADelay, std::string());
}

// Creates a QCoreApplication, so the tests run without a display. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestUpsOperations)
#include "tst_upsoperations.moc"
