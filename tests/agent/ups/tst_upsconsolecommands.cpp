/*
 * Each test starts a UPSController on an in-process bus, lets it find a scripted UPS, then plays
 * the console and judges the command from outside. Control runs from init(), which gives a fresh
 * bus, peers and empty directories, to applySetup(), which scripts the device and writes both
 * settings files, and then to the controller, which must come last because it looks for the UPS on
 * its own as it starts. The tests wait for the connect notice at the login peer, drop what
 * start-up recorded and send their commands. The FakeUtLibrary singleton is shared with the
 * controller's threads, so the test code changes its device data under its mutex. The last two
 * tests make a save of UPSData.ini fail and check that the UPS and the files still agree.
 */
#include "BusTestComponents.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "FakeUtLibrary.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFileWriter.h"
#include "MessageGrammar.h"
#include "RecordingPeer.h"
#include "UPSController.h"
#include "UpsLayerFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using UpsLayerFixture::RO;
using UpsLayerFixture::RW;

namespace {

// The device name applySetup() uses unless a row has a device directive. It is also spelled out in
// the expected UPS calls, such as "SetProperty USB1 ...", so both must change together.
const std::string kPort = "USB1";
// Replaces $ID in send(). It is the serial AB1234 followed by the model UPS700, so a row that
// scripts another model gets another identifier and must not use $ID.
const QString kId = "AB1234UPS700";
// Milliseconds, as an upper bound: the waits end as soon as their condition holds, so a large
// value costs time only in a failing test.
constexpr int kWait = 5000;

// The one instance the controller's UPS calls end up in as well. It outlives a row, which is why
// init() resets it, and it is read from other threads once a controller exists, so lock its mutex
// before changing a unit or a device list.
FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// Asks for the directory at each call instead of keeping it, so the path follows the root set in
// initTestCase().
QString iniPath(const std::string &file)
{
    return QString::fromStdString(
        CommonDirUtils::instance()->concatPath(CommonDirUtils::instance()->getIniDir(), file));
}

// Replaces the whole file with a single section. An empty value is written as "KEY=", which
// differs from a key that is absent. QVERIFY returns from the function it stands in, which is why
// this one has to return void.
void writeIni(const std::string &file, const QString &section, const QMap<QString, QString> &keys)
{
    QFile out(iniPath(file));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString text = "[" + section + "]\n";
    for (auto it = keys.begin(); it != keys.end(); ++it)
        text += it.key() + "=" + it.value() + "\n";
    out.write(text.toUtf8());
}

// Gives three different answers for "no value": an empty string when the file cannot be opened, an
// empty string for "KEY=", and "<missing>" when no line has the key. Sections are ignored and the
// first match wins.
QString iniValue(const std::string &file, const QString &key)
{
    QFile in(iniPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    for (const QString &line : QString::fromUtf8(in.readAll()).split('\n')) {
        // The "=" belongs to the search text, so a key that is the beginning of a longer key does
        // not match that one. For SET_DATA_ON_A_DELAY, 19 characters, the value of
        // "SET_DATA_ON_A_DELAY=60" starts at index 20 and reads 60. trimmed() drops a carriage
        // return at the line's end.
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString("<missing>");
}

// Reduces the recorded messages to event numbers: "EVENTLOG(1049,..." gives 1049 and a message of
// another form gives nothing. Order and repeats are kept, so a row can assert both that one event
// follows another and that an event is raised just once.
QList<int> eventIds(const QStringList &messages)
{
    QList<int> ids;
    const QRegularExpression pattern(QStringLiteral("^EVENTLOG\\((\\d+),"));
    for (const QString &message : messages) {
        const QRegularExpressionMatch match = pattern.match(message);
        if (match.hasMatch())
            ids << match.captured(1).toInt();
    }
    return ids;
}

// The agent's copy equal to the standard unit's settings.
QMap<QString, QString> matchingData()
{
    // These are the agent's units, not the UPS's: a delay of 60 here is "01" on the UPS, 30 would
    // be ".5", and buzzer value 2 is 0 there. Keep them equal to what
    // UpsLayerFixture::standardUnit() holds. A setting that differs is synchronised when it is
    // queried, which raises 1122 or 1123 and breaks the rows that expect no events.
    return {{"SET_DATA_BUZZER", "2"},
            {"SET_DATA_BATTERY_LIFE_TEST", "1"},
            {"SET_DATA_OUTPUT_VOLTAGE", "100"},
            {"SET_DATA_INPUT_SENSITIVITY", "1"},
            {"SET_DATA_AUTO_REBOOT", "1"},
            {"SET_DATA_DELAY_START", "10"},
            {"SET_DATA_REBOOT_BATTERY_LEVEL", "0"},
            {"SET_DATA_ON_A_DELAY", "60"},
            {"SET_DATA_ON_B_DELAY", "60"},
            {"SET_DATA_ON_C_DELAY", "60"},
            {"SET_DATA_COLD_START", "1"}};
}

// Turns the field name of a status directive into a pointer into the given set, valid as long as
// that set. A name not in the map gives a null pointer, which applySetup() would write through, so
// add a field here before a row uses it.
uint32_t *statusField(UPS_STATUS_SET &s, const QString &name)
{
    const QMap<QString, uint32_t *> fields = {{"upsStatus", &s.upsStatus},
                                              {"inputFrequency", &s.inputFrequency},
                                              {"outputVoltage", &s.outputVoltage},
                                              {"outputFrequency", &s.outputFrequency},
                                              {"load", &s.load}};
    return fields.value(name);
}

// The same lookup for range directives, with the same precondition: the name must be one of those
// listed.
uint32_t *rangeField(UPS_STATUS_RANGE_SET &r, const QString &name)
{
    const QMap<QString, uint32_t *> fields = {
        {"inputVoltageLowWarning", &r.inputVoltageLowWarning},
        {"inputVoltageHighWarning", &r.inputVoltageHighWarning},
        {"loadWarning", &r.loadWarning},
        {"batteryTemperatureHigh", &r.batteryTemperatureHigh}};
    return fields.value(name);
}

// "NA" becomes the library's marker for a value the UPS does not supply. Other text is read as a
// decimal number, and text that is not one becomes 0, so a typing mistake in a row shows up as a
// zero.
uint32_t numberOf(const QString &text)
{
    return text == "NA" ? UT_NOT_AVAILABLE : text.toUInt();
}

} // namespace

// The console's 49 UPS commands through the bus, on a scripted UPS with recording
// peers: each row sets up the fake device and the agent's files, sends the command
// and compares the reply text, the events raised, the UPS writes and what was stored.
class TestUpsConsoleCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void quotedTextsReadBack();
    void refusedCopyPutsTheUpsBack_data();
    void refusedCopyPutsTheUpsBack();
    void firstBatteryDatesWaitForTheDisk_data();
    void firstBatteryDatesWaitForTheDisk();

private:
    // Sets connect when the device is already listed, so that the caller has to wait for the
    // connect notice, and lateUps when the caller has to list the device itself later. The two are
    // not set together.
    void applySetup(const QStringList &setup, bool *connect, bool *lateUps);
    // Returns the reply text, or "Error" or "No answer" in its place. Neither of these equals a
    // reply the tests expect, so a failed call shows up in the comparison.
    std::string send(const QString &message);

    // One directory for the whole run. It is removed with the test object, while init() clears the
    // settings and data directories between rows.
    QTemporaryDir m_root;
    // Declared ahead of the peers and the controller, which are given a raw pointer to it: members
    // are destroyed in reverse order, so the bus goes last even without cleanup().
    std::unique_ptr<Communication> bus;
    // Each stands in for one component under its bus name, keeps what it is sent in "received" and
    // answers through the function given to it in init().
    std::unique_ptr<RecordingPeer> retarder, timer, eventLog, login, tray, outputLog;
    // Handed to each controller. No test in this class moves it forward; a step that would come
    // after a delay is sent as a command instead.
    std::shared_ptr<ManualClock> clock;
    // Created by the test itself once its set-up is in place, and empty in between, which
    // cleanup() relies on.
    std::unique_ptr<UPSController> controller;
};

// Runs once, before the first init(). The root has to be set by then because init() deletes the
// directories CommonDirUtils names, with all they contain. If this function fails, Qt Test runs
// none of the test functions.
void TestUpsConsoleCommands::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toUtf8());
}

// Qt Test calls this before every data row, not once for each test function, so a row starts with
// nothing of the row before it.
void TestUpsConsoleCommands::init()
{
    fake().reset();
    // The removal has to be recursive: a row with an unwritable directive leaves a directory with
    // a child where the settings file was.
    QDir(QString::fromStdString(CommonDirUtils::instance()->getIniDir())).removeRecursively();
    QDir(QString::fromStdString(CommonDirUtils::instance()->getDataDir())).removeRecursively();
    // The results are dropped on purpose. The directories have to exist again before writeIni()
    // runs, since QFile creates a file but not the directories above it.
    CommonDirUtils::instance()->getIniDir();
    CommonDirUtils::instance()->getDataDir();
    bus = std::make_unique<Communication>();
    const auto ok = [](const std::string &) { return std::string("OK"); };
    retarder = std::make_unique<RecordingPeer>(bus.get(), "RetarderController", ok);
    // The answer to CREATE_TIMER_ACTION is the number of the new timer. The data-log row depends
    // on this 7: it expects UPDATE_ACTION_DATA(7,...) and START_TIMER_ACTION(7).
    timer = std::make_unique<RecordingPeer>(bus.get(), "TimerController", [](const std::string &m) {
        return std::string(m.rfind("CREATE_TIMER_ACTION(", 0) == 0 ? "7" : "SUCCESSFUL");
    });
    // Answers in the event log's own reply form, unlike the peers that say "OK". What it records
    // is the source for eventIds().
    eventLog = std::make_unique<RecordingPeer>(
        bus.get(), "EventLogComponent", [](const std::string &) { return "RES_EVENTLOG{0}"; });
    // Its record is where the tests see a connection come and go, as NOTIFY_UPS_CONNECT_INFO(1)
    // and NOTIFY_UPS_CONNECT_INFO(0).
    login = std::make_unique<RecordingPeer>(bus.get(), "LoginController", ok);
    tray = std::make_unique<RecordingPeer>(bus.get(), "TrayIconController", ok);
    outputLog = std::make_unique<RecordingPeer>(bus.get(), "OutputLogController", ok);
    clock = std::make_shared<ManualClock>();
}

// Also runs after a failed row. A failing QVERIFY or QCOMPARE leaves the test function at once, so
// the controller may still be running here; a test that has ended its own controller leaves the
// pointer null.
void TestUpsConsoleCommands::cleanup()
{
    if (controller) {
        // Term() comes before the destructor and while the peers are still there, so that messages
        // sent while stopping have a receiver.
        controller->Term();
        controller.reset();
    }
    // The peers hold a pointer to the bus, so they go first and the bus last.
    outputLog.reset();
    tray.reset();
    login.reset();
    eventLog.reset();
    timer.reset();
    retarder.reset();
    bus.reset();
}

// As a console's request: a command whose work runs off the main thread
// (the list of serial ports, the data log's) is answered later.
std::string TestUpsConsoleCommands::send(const QString &message)
{
    // Works on a copy, so the row's text stays as it is. $ID is put in without escaping, which is
    // fine for kId because it holds no quote or backslash.
    QString text = message;
    text.replace("$ID", kId);
    CommunicationData reply;
    // These variables stand outside the block below because the callback refers to them and may
    // run after the scope object has gone.
    bool answered = false;
    std::string later;
    bool taken = false;
    {
        // While this object lives, the handler of the command can take over its answer instead of
        // returning one. The callback stores the text before it sets the flag the wait below looks
        // at.
        DeferredReply::Scope scope([&](const std::string &answer) {
            later = answer;
            answered = true;
        });
        // The scope has to span this call, as it is here that a handler decides whether to defer
        // its reply. A negative result means that the bus did not deliver the message.
        if (bus->call(busAddress("Tester"), busAddress("UPSController"),
                      CommunicationData(text.toStdString()), &reply) < 0)
            return "Error";
        // Read before the block ends, since the scope object is destroyed there. It tells which of
        // the two answers counts, the one in "reply" or the one given to the callback.
        taken = scope.taken();
    }
    // The ordinary case: the handler answered during the call, and there is nothing to wait for.
    if (!taken)
        return reply.getMessage();
    // qWaitFor() keeps the event loop running, which a plain blocking wait would not do; work that
    // reports back to this thread through events needs that to finish.
    return QTest::qWaitFor([&answered] { return answered; }, kWait) ? later : "No answer";
}

// Set-up directives, '|' between their parts:
//   noups | lateups (the UPS appears after the first open attempt) | device|NAME
//   key|KEY|RW or RO or -|VALUE[|list|CHOICES]   refuse|KEY   raw|COMMAND|ANSWER
//   test|CODE   outlet|CODE   status|FIELD|N or NA   range|FIELD|N or NA   com|PORT
//   data|KEY=VALUE (UPSData.ini)   param|KEY=VALUE (UPSParam.ini)
//   unwritable|FILE (once connected, the settings file cannot be saved any more)
void TestUpsConsoleCommands::applySetup(const QStringList &setup, bool *connect, bool *lateUps)
{
    // Held for the whole set-up, so the unit and the device lists change as one step for anyone
    // else who takes the mutex. It is recursive, so the same thread may lock it again further
    // down.
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    // A pass of its own for the device name: the unit has to be created under its final name
    // before other directives change it. That lets a row put its device directive anywhere in the
    // list.
    std::string device = kPort;
    for (const QString &line : setup) {
        if (line.startsWith("device|"))
            device = line.section('|', 1).toStdString();
    }
    // A reference to the unit inside the fake, so the directives below change the device the
    // controller will open.
    FakeUpsUnit &unit = UpsLayerFixture::standardUnit(device);
    QStringList serial;
    // The prefix decides which device list the UPS belongs to and whether its port is a configured
    // one, as for "COM:/dev/ttyS0" in the row that deletes ports.
    const bool isSerial = device.rfind("COM:", 0) == 0;
    if (isSerial)
        serial << QString::fromStdString(device);
    // Both maps begin with values that fit the standard unit, and directives then replace single
    // keys, so a row names just what differs.
    QMap<QString, QString> data = matchingData();
    // Priority 0 lets the UPS win when the two sides differ; rows that need the agent to win set
    // 1. The stored serial is that of the standard unit.
    QMap<QString, QString> param = {{"PARAM_DATA_SYNC_PRIORITY", "0"},
                                    {"PARAM_CONNECT_UPS_SERIAL", "AB1234"}};
    // A UPS on a serial port needs its port in the agent's settings. The row "delete ports closes
    // the UPS on one" later expects this key to be emptied.
    if (isSerial)
        param["PARAM_SEARCH_COM"] = QString::fromStdString(device);
    *connect = true;
    *lateUps = false;
    // Directives apply in order, and a later one for the same key replaces an earlier one. A word
    // that no branch knows is passed over without an error: "device" was handled above and
    // "unwritable" is left to commands(), but a misspelt word vanishes the same way.
    for (const QString &line : setup) {
        const QStringList p = line.split('|');
        // split('|') also cuts inside a value, so a key's value cannot contain that character.
        // "key|OUTPUT_VOLTAGE|RW|" still has four parts, the last one empty, which is how a row
        // scripts an empty value.
        const QString &what = p[0];
        if (what == "noups") {
            *connect = false;
        } else if (what == "lateups") {
            *connect = false;
            *lateUps = true;
        } else if (what == "key") {
            // Anything other than RW and RO, "-" by convention, gives flag 0, a key that is
            // neither. Setting a key without choices also replaces the standard unit's list; the
            // sensitivity rows use this to get an empty one.
            const uint32_t flag = p[2] == "RW" ? RW : p[2] == "RO" ? RO : 0;
            if (p.size() > 4)
                unit.setKey(p[1].toStdString(), flag, p[3].toStdString(),
                            UPS_ATTRIBUTE::UPS_VALUE_LIST, p[5].toStdString());
            else
                unit.setKey(p[1].toStdString(), flag, p[3].toStdString());
        } else if (what == "refuse") {
            // Makes the write of this key fail. The attempt is still recorded, so such rows list
            // the refused call among their expected writes.
            unit.setResults[p[1].toStdString()] = UT_ERR_IO;
        } else if (what == "raw") {
            // A raw command without a scripted answer is the "no answer" case, so a row needs no
            // directive for that.
            unit.rawReplies[p[1].toStdString()] = p[2].toStdString();
        } else if (what == "test") {
            // The code the fake returns for a test call; the rows use a negative one, -36, for a
            // refusal.
            unit.testResult = p[1].toInt();
        } else if (what == "outlet") {
            unit.outletResult = p[1].toInt();
        } else if (what == "status") {
            *statusField(unit.status, p[1]) = numberOf(p[2]);
        } else if (what == "range") {
            *rangeField(unit.range, p[1]) = numberOf(p[2]);
        } else if (what == "com") {
            // Adds a port that exists on the machine, with no UPS unit behind it.
            serial << p[1];
        } else if (what == "data") {
            // The key lies between the first '|' and the first '=', the value is all that follows.
            // "data|SET_DATA_ON_B_DELAY=30" gives SET_DATA_ON_B_DELAY and 30, and
            // "data|SET_DATA_OUTPUT_VOLTAGE=" stores an empty value.
            data[line.section('|', 1).section('=', 0, 0)] = line.section('=', 1);
        } else if (what == "param") {
            // Cut up the same way. A value may hold colons and slashes, as in
            // "param|PARAM_SEARCH_COM=COM:/dev/ttyS1".
            param[line.section('|', 1).section('=', 0, 0)] = line.section('=', 1);
        }
    }
    // The device is entered in the automatic list and in that of its own kind, so either way of
    // searching finds it. Without this the unit exists but nothing lists it, which is what "noups"
    // and the start of "lateups" mean.
    if (*connect) {
        fake().deviceLists[UPS_DEVICE_AUTO] = device;
        fake().deviceLists[isSerial ? UPS_DEVICE_COM_ONLY : UPS_DEVICE_USB_ONLY] = device;
    }
    // Ports from com directives are listed with or without a UPS. The port of a serial UPS is left
    // out when the UPS is absent, as it would otherwise be found after all.
    if (!serial.isEmpty() && (*connect || !isSerial)) {
        fake().deviceLists[UPS_DEVICE_COM_ONLY] = serial.join(',').toStdString();
        // The automatic list gets the bare ports only when no UPS is in it. With USB1 and
        // "com|COM:/dev/ttyS1" it stays "USB1" and just the serial list names the port.
        if (fake().deviceLists[UPS_DEVICE_AUTO].empty())
            fake().deviceLists[UPS_DEVICE_AUTO] = serial.join(',').toStdString();
    }
    // Written after the loop, when all the directives have had their say. The controller must not
    // exist yet, or its own saves could cross these.
    writeIni("UPSParam.ini", "UPS_PARAM", param);
    writeIni("UPSData.ini", "UPS_SET_DATA", data);
}

// One row for each case, its eight values in the order of the columns. They are streamed by
// position and type, so an unused column still needs its "none" or "noEvents". Codes and texts are
// compared literally, which makes the rows a record of the console's wire format.
void TestUpsConsoleCommands::commands_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("before"); // commands sent first, their replies ignored
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");      // exact, or a pattern after "~"
    QTest::addColumn<QList<int>>("events");  // raised by the commands before and this one
    QTest::addColumn<QStringList>("writes"); // UPS calls that change something, this command
    QTest::addColumn<QStringList>("stored"); // "file:KEY=value" afterwards
    QTest::addColumn<QStringList>("sent");   // among the messages to the other peers

    // Typed constants, because the stream operator has to see a QStringList or a QList<int>; a
    // bare {} would not tell it which.
    const QStringList none;
    const QList<int> noEvents;
    // The start of a write as the fake records it. What follows is in the UPS's own format, for
    // example "DELAY_START=030" for 30.
    const QString set = "SetProperty USB1 ";
    // One zero for each value of the graph border reply.
    const QString zeros22 = "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}";

    // ---- queries ----
    QTest::newRow("UPS list") << none << none << "GET_UPS_LIST"
                              << "RES_GET_UPS_LIST{0}{\"AB1234UPS700\",\"USB1\",\"UPS700\",0,0}"
                              << noEvents << none << none << none;
    // Empty parentheses are accepted like the bare command name in the row above. No UPS gives
    // code -1 and no list at all.
    QTest::newRow("UPS list, no UPS") << QStringList{"noups"} << none << "GET_UPS_LIST()"
                                      << "RES_GET_UPS_LIST{-1}" << noEvents << none << none << none;
    // The model is UPS "7"\x. In the reply each quote and backslash has a backslash in front, in
    // the model and again in the identifier built from it.
    QTest::newRow("UPS list, quote in the model")
        << QStringList{"key|MODEL|RO|UPS \"7\"\\x"} << none << "GET_UPS_LIST"
        << "RES_GET_UPS_LIST{0}{\"AB1234UPS \\\"7\\\"\\\\x\",\"USB1\",\"UPS \\\"7\\\"\\\\x\",0,0}"
        << noEvents << none << none << none;

    QTest::newRow("battery test") << none << none << "GET_AUTO_BATTERY_TEST(\"$ID\")"
                                  << "RES_GET_AUTO_BATTERY_TEST{0}{1}" << noEvents << none << none
                                  << none;
    // The two sides differ here, 0 in the file against 1 on the UPS, yet nothing is synchronised:
    // the identifier is checked first, and the last digit is wrong.
    QTest::newRow("battery test, one character off: no sync")
        << QStringList{"data|SET_DATA_BATTERY_LIFE_TEST=0"} << none
        << "GET_AUTO_BATTERY_TEST(\"AB1234UPS701\")"
        << "RES_GET_AUTO_BATTERY_TEST{-1}" << noEvents << none
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=0"} << none;
    // The first query copies the UPS's 1 over the agent's 0 and raises 1123. The second finds them
    // equal. As events of the earlier commands count too, a single 1123 shows that the copying
    // happened once.
    QTest::newRow("battery test, UPS wins: 1123 once")
        << QStringList{"data|SET_DATA_BATTERY_LIFE_TEST=0"}
        << QStringList{"GET_AUTO_BATTERY_TEST(\"$ID\")"} << "GET_AUTO_BATTERY_TEST(\"$ID\")"
        << "RES_GET_AUTO_BATTERY_TEST{0}{1}" << QList<int>{1123} << none
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=1"} << none;
    // With priority 1 the direction turns round: the agent's 0 is written to the UPS, 1122 is
    // raised instead of 1123, and the reply has the agent's value.
    QTest::newRow("battery test, agent wins")
        << QStringList{"data|SET_DATA_BATTERY_LIFE_TEST=0", "param|PARAM_DATA_SYNC_PRIORITY=1"}
        << none << "GET_AUTO_BATTERY_TEST(\"$ID\")"
        << "RES_GET_AUTO_BATTERY_TEST{0}{0}" << QList<int>{1122}
        << QStringList{set + "BATTERY_LIFE_TEST=0"} << none << none;
    // With no UPS open the empty identifier is the accepted one, and the value comes from the
    // agent's file. An empty value is sent as an empty group, still with code 0.
    QTest::newRow("battery test, no UPS, empty identifier")
        << QStringList{"noups", "data|SET_DATA_BATTERY_LIFE_TEST="} << none
        << "GET_AUTO_BATTERY_TEST(\"\")"
        << "RES_GET_AUTO_BATTERY_TEST{0}{}" << noEvents << none << none << none;
    // The counterpart: without a UPS, an identifier that fits the absent one is rejected.
    QTest::newRow("battery test, no UPS, an identifier")
        << QStringList{"noups"} << none << "GET_AUTO_BATTERY_TEST(\"$ID\")"
        << "RES_GET_AUTO_BATTERY_TEST{-1}" << noEvents << none << none << none;

    QTest::newRow("sensitivity lists") << none << none << "GET_UPS_SENSITIVITY_LIST(\"$ID\")"
                                       << "RES_GET_UPS_SENSITIVITY_LIST{0}{\"100,120\",\"1,2,3\"}"
                                       << noEvents << none << none << none;
    // Scripting the key without choices leaves its list empty. One list with entries is enough for
    // code 0; the next row empties both and gets -1.
    QTest::newRow("sensitivity lists, no output voltages")
        << QStringList{"key|OUTPUT_VOLTAGE|RO|100"} << none << "GET_UPS_SENSITIVITY_LIST(\"$ID\")"
        << "RES_GET_UPS_SENSITIVITY_LIST{0}{\"\",\"1,2,3\"}" << noEvents << none << none << none;
    QTest::newRow("sensitivity lists, none")
        << QStringList{"key|OUTPUT_VOLTAGE|RO|100", "key|INPUT_SENSITIVITY|RO|1"} << none
        << "GET_UPS_SENSITIVITY_LIST(\"$ID\")"
        << "RES_GET_UPS_SENSITIVITY_LIST{-1}" << noEvents << none << none << none;

    QTest::newRow("selected sensitivity")
        << none << none << "GET_SELECTED_SENSITIVITY(\"$ID\")"
        << "RES_GET_SELECTED_SENSITIVITY{0}{100,1}" << noEvents << none << none << none;
    // Both sides are made empty so that no synchronisation fills the value in. The code is then 1,
    // neither success nor failure, and the value group is still sent.
    QTest::newRow("selected sensitivity, empty output voltage: code 1")
        << QStringList{"key|OUTPUT_VOLTAGE|RW|", "data|SET_DATA_OUTPUT_VOLTAGE="} << none
        << "GET_SELECTED_SENSITIVITY(\"$ID\")"
        << "RES_GET_SELECTED_SENSITIVITY{1}{,1}" << noEvents << none << none << none;

    // PARAM_NEXT_BATTERY_REPLACE_DATE is not in the file here, so the last date reads as 00000000,
    // the unset date.
    QTest::newRow("battery change info")
        << none << none << "GET_BATTERY_CHANGE_INFO(\"$ID\")"
        << "RES_GET_BATTERY_CHANGE_INFO{0}{\"20200101\",\"20230101\",\"20230101\",\"00000000\"}"
        << noEvents << none << none << none;
    QTest::newRow("battery test grey-out")
        << none << none << "GET_AUTO_BATTERY_TEST_GRAYOUT(\"$ID\")"
        << "RES_GET_AUTO_BATTERY_TEST_GRAYOUT{0}{1}" << noEvents << none << none << none;
    // Against the row above just the write flag of the key differs, so the 1 there means that the
    // setting can be changed and the 0 here that it cannot.
    QTest::newRow("battery test grey-out, read-only")
        << QStringList{"key|BATTERY_LIFE_TEST|RO|1"} << none
        << "GET_AUTO_BATTERY_TEST_GRAYOUT(\"$ID\")"
        << "RES_GET_AUTO_BATTERY_TEST_GRAYOUT{0}{0}" << noEvents << none << none << none;
    QTest::newRow("system UPS info")
        << none << none << "GET_SYSTEM_UPS_INFO(\"$ID\")"
        << "RES_GET_SYSTEM_UPS_INFO{0}{\"UPS700\",\"AB1234\",\"20230101\",\"1\",\"E01\",\"O03\","
           "\"I02\",\"2024/01/01 00:00:00\",\"1200\",\"3\",\"E01\"}"
        << noEvents << none << none << none;
    QTest::newRow("system UPS info, no UPS")
        << QStringList{"noups"} << none << "GET_SYSTEM_UPS_INFO(\"\")"
        << "RES_GET_SYSTEM_UPS_INFO{-1}" << noEvents << none << none << none;
    // The flags come from the write access of the keys, not from their values: OUTLET_C_ONOFF is 1
    // but read-only, and its flag is 0.
    QTest::newRow("shutdown grey-out, outlet C fixed")
        << QStringList{"key|OUTLET_C_ONOFF|RO|1"} << none << "GET_SHUTDOWN_PARAM_GRAYOUT(\"$ID\")"
        << "RES_GET_SHUTDOWN_PARAM_GRAYOUT{0}{1,0,1}" << noEvents << none << none << none;
    QTest::newRow("battery info") << QStringList{"param|PARAM_NEXT_BATTERY_REPLACE_DATE=20280101"}
                                  << none << "GET_BATTERY_INFO(\"$ID\")"
                                  << "RES_GET_BATTERY_INFO{0}{\"20230101\",\"20280101\"}"
                                  << noEvents << none << none << none;

    // The 600 in the reply can only stem from inputFrequency, since outputFrequency is marked as
    // not available.
    QTest::newRow("status, missing output frequency")
        << QStringList{"status|outputVoltage|990", "status|inputFrequency|600",
                       "status|outputFrequency|NA", "status|load|NA"}
        << none << "GET_UPS_STATUS(\"$ID\")"
        << "RES_GET_UPS_STATUS{0}{1000,990,600,0,0,100}" << noEvents << none << none << none;
    QTest::newRow("graph borders")
        << none << none << "GET_UPS_STATUS_GRAPH_BORDER(\"$ID\")"
        << "RES_GET_UPS_STATUS_GRAPH_BORDER{0}{0,0,1000,0,0,0,0,0,0,0,0,0,500,0,0,0,0,0,0,0,0,0}"
        << noEvents << none << none << none;
    // The four missing borders are sent as -1 or 9999 where the row above has 0: in the 2nd, 4th,
    // 15th and 22nd place. A client can thus tell a missing border from one at zero.
    QTest::newRow("graph borders, missing values")
        << QStringList{"range|inputVoltageLowWarning|NA", "range|inputVoltageHighWarning|NA",
                       "range|loadWarning|NA", "range|batteryTemperatureHigh|NA"}
        << none << "GET_UPS_STATUS_GRAPH_BORDER(\"$ID\")"
        << "RES_GET_UPS_STATUS_GRAPH_BORDER{0}{0,-1,1000,9999,0,0,0,0,0,0,0,0,500,0,-1,0,0,0,0,"
           "0,0,9999}"
        << noEvents << none << none << none;
    // Differs from the other queries without a UPS: the code stays 0 and the values are all zero.
    QTest::newRow("graph borders, no UPS")
        << QStringList{"noups"} << none << "GET_UPS_STATUS_GRAPH_BORDER(\"\")"
        << "RES_GET_UPS_STATUS_GRAPH_BORDER{0}" + zeros22 << noEvents << none << none << none;

    QTest::newRow("reboot info") << none << none << "GET_UPS_REBOOT_INFO(\"$ID\",0)"
                                 << "RES_GET_UPS_REBOOT_INFO{0}{1,10,0}" << noEvents << none << none
                                 << none;
    // A last argument of 1 asks for the defaults. They are answered without comparing the two
    // sides, so the agent's 30 survives although the UPS has 10 and would win.
    QTest::newRow("reboot info, defaults touch nothing")
        << QStringList{"data|SET_DATA_DELAY_START=30"} << none << "GET_UPS_REBOOT_INFO(\"$ID\",1)"
        << "RES_GET_UPS_REBOOT_INFO{0}{1,5,0}" << noEvents << none
        << QStringList{"UPSData.ini:SET_DATA_DELAY_START=30"} << none;
    // The first number is the command delay from UPSParam.ini; the other three are the outlet
    // delays in the agent's units, 60 where the UPS has "01".
    QTest::newRow("output delays")
        << QStringList{"param|PARAM_DATA_CMD_ON_START_DELAY=3"} << none
        << "GET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",0)"
        << "RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{3,60,60,60}" << noEvents << none << none << none;
    // Only B differs, but all three delays are written together: 60 as "01" and 30 as ".5". The 30
    // in the reply shows that ".5" is turned back on reading.
    QTest::newRow("output delays, agent's written and read back")
        << QStringList{"param|PARAM_DATA_SYNC_PRIORITY=1", "data|SET_DATA_ON_B_DELAY=30"} << none
        << "GET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",0)"
        << "RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{0,60,30,60}" << QList<int>{1122}
        << QStringList{set + "ON_A_DELAY=01", set + "ON_B_DELAY=.5", set + "ON_C_DELAY=01"} << none
        << none;
    QTest::newRow("output delays, defaults")
        << none << none << "GET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",1)"
        << "RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{1,0,0,0}" << noEvents << none << none << none;
    // A pattern, since the lists are long. It pins the three groups and the first and last entries
    // of each and lets the middle vary.
    QTest::newRow("output delay lists")
        << none << none << "GET_UPS_OUTPUT_DELAY_TIME_LIST(\"$ID\")"
        << "~^RES_GET_UPS_OUTPUT_DELAY_TIME_LIST\\{0\\}(\\{0,1,2,[0-9,]+,1740,1800\\}){3}$"
        << noEvents << none << none << none;
    // The key and the agent's copy are changed together, so the query finds them equal and no
    // event is raised.
    QTest::newRow("cold start") << QStringList{"key|COLD_START|RW|0", "data|SET_DATA_COLD_START=0"}
                                << none << "GET_UPS_COLD_START_INFO(\"$ID\",0)"
                                << "RES_GET_UPS_COLD_START_INFO{0}{0}" << noEvents << none << none
                                << none;
    QTest::newRow("cold start, default")
        << QStringList{"key|COLD_START|RW|0", "data|SET_DATA_COLD_START=0"} << none
        << "GET_UPS_COLD_START_INFO(\"$ID\",1)"
        << "RES_GET_UPS_COLD_START_INFO{0}{1}" << noEvents << none << none << none;
    // The value has to remain "010", equal to the agent's 10; the directive is there to take away
    // the write flag.
    QTest::newRow("reboot grey-out")
        << QStringList{"key|DELAY_START|RO|010"} << none << "GET_UPS_REBOOT_GRAYOUT(\"$ID\")"
        << "RES_GET_UPS_REBOOT_GRAYOUT{0}{1,0,1}" << noEvents << none << none << none;
    QTest::newRow("output delay grey-out")
        << none << none << "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT(\"$ID\")"
        << "RES_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT{0}{1,1,1}" << noEvents << none << none << none;
    QTest::newRow("cold start grey-out")
        << QStringList{"key|COLD_START|RO|1"} << none << "GET_UPS_COLD_START_GRAYOUT(\"$ID\")"
        << "RES_GET_UPS_COLD_START_GRAYOUT{0}{0}" << noEvents << none << none << none;

    // The open UPS leads with its identifier and model. The configured port follows with both
    // texts empty, as no UPS is open on it.
    QTest::newRow("port list, open UPS first")
        << QStringList{"param|PARAM_SEARCH_COM=COM:/dev/ttyS1"} << none << "GET_COMPORT_LIST"
        << "RES_GET_COMPORT_LIST{0}{\"AB1234UPS700\",\"USB1\",\"UPS700\"}"
           "{\"\",\"COM:/dev/ttyS1\",\"\"}"
        << noEvents << none << none << none;
    // An empty list is a success here, while GET_AVAILABLE_PORT below answers -1 when it has
    // nothing to list.
    QTest::newRow("port list, nothing")
        << QStringList{"noups"} << none << "GET_COMPORT_LIST"
        << "RES_GET_COMPORT_LIST{0}" << noEvents << none << none << none;
    QTest::newRow("available ports")
        << QStringList{"com|COM:/dev/ttyS1", "com|COM:/dev/ttyS2"} << none << "GET_AVAILABLE_PORT"
        << "RES_GET_AVAILABLE_PORT{0}{\"COM:/dev/ttyS1\"}{\"COM:/dev/ttyS2\"}" << noEvents << none
        << none << none;
    // The UPS on USB1 does not count as a serial port.
    QTest::newRow("available ports, none")
        << none << none << "GET_AVAILABLE_PORT"
        << "RES_GET_AVAILABLE_PORT{-1}" << noEvents << none << none << none;
    QTest::newRow("sync priority")
        << QStringList{"param|PARAM_DATA_SYNC_PRIORITY=1"} << none << "GET_SETTING_SYNC_PRIORITY"
        << "RES_GET_SETTING_SYNC_PRIORITY{0}{1}" << noEvents << none << none << none;
    QTest::newRow("buzzer values")
        << none << none << "GET_ENABLED_UPS_BUZZER(\"$ID\")"
        << "RES_GET_ENABLED_UPS_BUZZER{0}{\"0,1,2\"}{2}" << noEvents << none << none << none;
    // Flag 0 and no choices: a UPS without this setting gives -1 instead of an empty list.
    QTest::newRow("buzzer values, none")
        << QStringList{"key|BUZZER|-|"} << none << "GET_ENABLED_UPS_BUZZER(\"$ID\")"
        << "RES_GET_ENABLED_UPS_BUZZER{-1}" << noEvents << none << none << none;

    QTest::newRow("self test, never run")
        << none << none << "GET_SELF_TEST_RESULT(\"$ID\")"
        << "RES_GET_SELF_TEST_RESULT{-1}" << noEvents << none << none << none;
    // The test is started by an earlier command, so its 1047 appears among the events of this row.
    // While the test runs the code is 1 and the time empty.
    QTest::newRow("self test, running")
        << none << QStringList{"EXEC_SELF_TEST(\"$ID\")"} << "GET_SELF_TEST_RESULT(\"$ID\")"
        << "RES_GET_SELF_TEST_RESULT{0}{1,\"\"}" << QList<int>{1047} << none << none << none;
    // After starting a test the controller asks RetarderController to send
    // CHECK_UPS_TEST_STATUS(1) later. That peer only records, so the row sends the message itself.
    // The time in the reply is the moment of the run, hence the pattern.
    QTest::newRow("self test, evaluated")
        << none << QStringList{"EXEC_SELF_TEST(\"$ID\")", "CHECK_UPS_TEST_STATUS(1)"}
        << "GET_SELF_TEST_RESULT(\"$ID\")"
        << "~^RES_GET_SELF_TEST_RESULT\\{0\\}\\{0,\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\"\\}$"
        << QList<int>{1047, 1005} << none << none << none;

    QTest::newRow("outlet B state")
        << none << none << "GET_OUTPUT_B_STATE(\"$ID\")"
        << "RES_GET_OUTPUT_B_STATE{0}{1}" << noEvents << none << none << none;
    // An outlet whose state reads as empty is reported as a failure, not as switched off.
    QTest::newRow("outlet B state, empty")
        << QStringList{"key|OUTLET_B_ONOFF|RW|"} << none << "GET_OUTPUT_B_STATE(\"$ID\")"
        << "RES_GET_OUTPUT_B_STATE{-1}" << noEvents << none << none << none;
    QTest::newRow("outlet C state")
        << QStringList{"key|OUTLET_C_ONOFF|RW|0"} << none << "GET_OUTPUT_C_STATE(\"$ID\")"
        << "RES_GET_OUTPUT_C_STATE{0}{0}" << noEvents << none << none << none;
    // Just the term is in the file. The two intervals, 60 and 10, are filled in from the defaults
    // that the next row asks for.
    QTest::newRow("data-log term")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=4"} << none << "GET_DATALOG_TERM"
        << "RES_GET_DATALOG_TERM{0}{4,60,10}" << noEvents << none << none << none;
    QTest::newRow("data-log defaults")
        << none << none << "GET_DATALOG_DEFAULT_TERM"
        << "RES_GET_DATALOG_DEFAULT_TERM{0}{15,60,10}" << noEvents << none << none << none;
    QTest::newRow("maximum backup time")
        << QStringList{"param|PARAM_DATA_MAX_BACKUP_TIME=20"} << none
        << "GET_MAX_BACKUP_TIME(\"$ID\")"
        << "RES_GET_MAX_BACKUP_TIME{0}{20}" << noEvents << none << none << none;
    // Other commands drop their values along with the -1; this reply keeps the second group, so a
    // reader that expects two groups still gets them.
    QTest::newRow("maximum backup time, rejected identifier keeps its group")
        << QStringList{"param|PARAM_DATA_MAX_BACKUP_TIME=20"} << none
        << "GET_MAX_BACKUP_TIME(\"other\")"
        << "RES_GET_MAX_BACKUP_TIME{-1}{20}" << noEvents << none << none << none;
    // The reply repeats the command name without the RES_ prefix; the row pins this down because a
    // client matches on it.
    QTest::newRow("maximum backup time defaults, no RES_")
        << none << none << "GET_MAX_BACKUP_TIME_DEFAULT"
        << "GET_MAX_BACKUP_TIME_DEFAULT{0}{0,0,0}" << noEvents << none << none << none;

    // ---- setting changes ----
    QTest::newRow("set battery test")
        << none << none << "SET_UPS_BATTERY_TEST(\"$ID\",0)"
        << "RES_SET_UPS_BATTERY_TEST{0}" << QList<int>{1049}
        << QStringList{set + "BATTERY_LIFE_TEST=0"}
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=0"} << none;
    // The write is tried, as the recorded call shows, but the agent's copy keeps 1 and no event is
    // raised: both depend on the UPS accepting the value.
    QTest::newRow("set battery test, refused by the UPS")
        << QStringList{"refuse|BATTERY_LIFE_TEST"} << none << "SET_UPS_BATTERY_TEST(\"$ID\",0)"
        << "RES_SET_UPS_BATTERY_TEST{-1}" << noEvents << QStringList{set + "BATTERY_LIFE_TEST=0"}
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=1"} << none;
    // The identifier is one character short, so even a beginning of the right one is refused, and
    // nothing reaches the UPS.
    QTest::newRow("set battery test, rejected identifier")
        << none << none << "SET_UPS_BATTERY_TEST(\"AB1234UPS70\",0)"
        << "RES_SET_UPS_BATTERY_TEST{-1}" << noEvents << none
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=1"} << none;
    // The UPS gets the previous value back.
    QTest::newRow("set battery test, agent's copy not saved: not saved")
        << QStringList{"unwritable|UPSData.ini"} << none << "SET_UPS_BATTERY_TEST(\"$ID\",0)"
        << "RES_SET_UPS_BATTERY_TEST{-7}" << noEvents
        << QStringList{set + "BATTERY_LIFE_TEST=0", set + "BATTERY_LIFE_TEST=1"} << none << none;
    // Code -7 tells a failed save from the -1 of a refused or invalid command, and the events of
    // the change are left out.
    QTest::newRow("set data-log term, not saved: failure")
        << QStringList{"unwritable|UPSParam.ini"} << none << "SET_DATALOG_TERM(10,60,10)"
        << "RES_SET_DATALOG_TERM{-7}" << noEvents << none << none << none;
    // 4294967296 is 2 to the power of 32. Cut to 32 bits it would be 0, a valid setting, so a
    // reader that lets the number wrap would switch the battery test off and fail this row.
    QTest::newRow("set battery test, value beyond 32 bits")
        << none << none << "SET_UPS_BATTERY_TEST(\"$ID\",4294967296)"
        << "RES_SET_UPS_BATTERY_TEST{-1}" << noEvents << none
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_LIFE_TEST=1"} << none;
    // One command, two keys: the order of the writes is part of the check, while one event covers
    // both.
    QTest::newRow("set sensitivity")
        << none << none << "SET_UPS_SENSITIVITY(\"$ID\",120,2)"
        << "RES_SET_UPS_SENSITIVITY{0}" << QList<int>{1057}
        << QStringList{set + "OUTPUT_VOLTAGE=120", set + "INPUT_SENSITIVITY=2"}
        << QStringList{"UPSData.ini:SET_DATA_OUTPUT_VOLTAGE=120",
                       "UPSData.ini:SET_DATA_INPUT_SENSITIVITY=2"}
        << none;
    // A key the UPS does not let the agent write is left out of the writes without failing the
    // command. The agent's copy takes the new value all the same.
    QTest::newRow("set sensitivity, fixed output voltage")
        << QStringList{"key|OUTPUT_VOLTAGE|RO|100"} << none << "SET_UPS_SENSITIVITY(\"$ID\",120,2)"
        << "RES_SET_UPS_SENSITIVITY{0}" << QList<int>{1057}
        << QStringList{set + "INPUT_SENSITIVITY=2"}
        << QStringList{"UPSData.ini:SET_DATA_OUTPUT_VOLTAGE=120",
                       "UPSData.ini:SET_DATA_INPUT_SENSITIVITY=2"}
        << none;
    // The four dates end up in different places: the first goes to the UPS and UPSParam.ini, the
    // second to the UPS and UPSData.ini, the last to UPSParam.ini alone.
    QTest::newRow("set battery dates")
        << none << none
        << "SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"20240101\",\"20240201\",\"20230101\","
           "\"20270201\")"
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{0}" << QList<int>{1039}
        << QStringList{set + "BATTERY_REPLACE=20240201", set + "UPS_INSTALLATION=20240101"}
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_REPLACE_DATE=20240201",
                       "UPSParam.ini:PARAM_USED_START_DATE=20240101",
                       "UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE=20270201"}
        << none;
    // The unset date is what an empty key reads as: the key stays empty.
    QTest::newRow("set battery dates, next date none")
        << none << none
        << "SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"20240101\",\"20240201\",\"\",\"00000000\")"
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{0}" << QList<int>{1039}
        << QStringList{set + "BATTERY_REPLACE=20240201", set + "UPS_INSTALLATION=20240101"}
        << QStringList{"UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE="} << none;
    // 2024 is a leap year, but February still has no 30th. The dates are checked before the first
    // write, so neither the UPS nor the files change.
    QTest::newRow("set battery dates, no such day")
        << none << none
        << "SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"20240101\",\"20240230\",\"\",\"20270201\")"
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{-1}" << noEvents << none
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_REPLACE_DATE=20230101",
                       "UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE="}
        << none;
    // The message carries a backslash and an n inside the quoted text. A date has to consist of
    // its digits alone, and the whole command is refused.
    QTest::newRow("set battery dates, text in a date")
        << none << none
        << "SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"2024\\n0101\",\"20240201\",\"\",\"20270201\")"
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE="} << none;
    // Dates never set cannot be given back to the UPS: the agent's copy is
    // saved first, and the UPS gets the dates only once it is.
    const QStringList neverSet{"key|BATTERY_REPLACE|RW|00000000",
                               "key|UPS_INSTALLATION|RW|00000000"};
    // The same command for the three rows that follow, so that they differ in the set-up only.
    const QString firstDates =
        "SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"20240101\",\"20240201\",\"\",\"20270201\")";
    QTest::newRow("set first battery dates")
        << neverSet << none << firstDates << "RES_SET_UPS_BATTERY_CHANGE_INFO{0}"
        << QList<int>{1039}
        << QStringList{set + "BATTERY_REPLACE=20240201", set + "UPS_INSTALLATION=20240101"}
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_REPLACE_DATE=20240201",
                       "UPSParam.ini:PARAM_USED_START_DATE=20240101",
                       "UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE=20270201"}
        << none;
    QTest::newRow("set first battery dates, copy not saved: the UPS untouched")
        << neverSet + QStringList{"unwritable|UPSData.ini"} << none << firstDates
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{-7}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_USED_START_DATE=00000000",
                       "UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE="}
        << none;
    // The first of the two writes is refused, so the second is not tried. The copy had been saved
    // by then and has to be put back, in both files.
    QTest::newRow("set first battery dates, refused by the UPS: copy as before")
        << neverSet + QStringList{"refuse|BATTERY_REPLACE"} << none << firstDates
        << "RES_SET_UPS_BATTERY_CHANGE_INFO{-1}" << noEvents
        << QStringList{set + "BATTERY_REPLACE=20240201"}
        << QStringList{"UPSData.ini:SET_DATA_BATTERY_REPLACE_DATE=00000000",
                       "UPSParam.ini:PARAM_USED_START_DATE=00000000",
                       "UPSParam.ini:PARAM_NEXT_BATTERY_REPLACE_DATE="}
        << none;
    // Three settings, three events, and numbers padded to three digits for the UPS: 30 becomes
    // "030" and 50 becomes "050".
    QTest::newRow("set reboot") << none << none << "SET_UPS_REBOOT_INFO(\"$ID\",0,30,50)"
                                << "RES_SET_UPS_REBOOT_INFO{0}" << QList<int>{1014, 1111, 1114}
                                << QStringList{set + "AUTO_REBOOT=0", set + "DELAY_START=030",
                                               set + "REBOOT_BATTERY_LEVEL=050"}
                                << QStringList{"UPSData.ini:SET_DATA_DELAY_START=30"} << none;
    // The writes stop at the first refusal, so REBOOT_BATTERY_LEVEL does not appear, and nothing
    // of the change is kept in the agent's copy.
    QTest::newRow("set reboot, refused part-way")
        << QStringList{"refuse|DELAY_START"} << none << "SET_UPS_REBOOT_INFO(\"$ID\",0,30,50)"
        << "RES_SET_UPS_REBOOT_INFO{-1}" << noEvents
        << QStringList{set + "AUTO_REBOOT=0", set + "DELAY_START=030"}
        << QStringList{"UPSData.ini:SET_DATA_AUTO_REBOOT=1", "UPSData.ini:SET_DATA_DELAY_START=10"}
        << none;
    // 5 is the command delay, which stays with the agent. The others show the three forms of a
    // delay on the UPS: 60 as "01", 30 as ".5" and 0 as "00".
    QTest::newRow("set output delays")
        << none << none << "SET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",5,60,30,0)"
        << "RES_SET_UPS_OUTPUT_DELAY_TIME_INFO{0}" << QList<int>{1113, 1012}
        << QStringList{set + "ON_A_DELAY=01", set + "ON_B_DELAY=.5", set + "ON_C_DELAY=00"}
        << QStringList{"UPSParam.ini:PARAM_DATA_CMD_ON_START_DELAY=5",
                       "UPSData.ini:SET_DATA_ON_B_DELAY=30", "UPSData.ini:SET_DATA_ON_C_DELAY=0"}
        << none;
    // With no delay writable there is nothing to send, but the command succeeds and the agent
    // keeps the values.
    QTest::newRow("set output delays, none writable: all stored")
        << QStringList{"key|ON_A_DELAY|RO|01", "key|ON_B_DELAY|RO|01", "key|ON_C_DELAY|RO|01"}
        << none << "SET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",5,0,30,60)"
        << "RES_SET_UPS_OUTPUT_DELAY_TIME_INFO{0}" << QList<int>{1113, 1012} << none
        << QStringList{"UPSParam.ini:PARAM_DATA_CMD_ON_START_DELAY=5",
                       "UPSData.ini:SET_DATA_ON_A_DELAY=0", "UPSData.ini:SET_DATA_ON_B_DELAY=30"}
        << none;
    // Unlike the reboot settings, the remaining delay is still written after a refusal. The reply
    // is -1 even so, and none of the values is stored.
    QTest::newRow("set output delays, one refused")
        << QStringList{"refuse|ON_B_DELAY"} << none
        << "SET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",5,60,30,60)"
        << "RES_SET_UPS_OUTPUT_DELAY_TIME_INFO{-1}" << noEvents
        << QStringList{set + "ON_A_DELAY=01", set + "ON_B_DELAY=.5", set + "ON_C_DELAY=01"}
        << QStringList{"UPSParam.ini:PARAM_DATA_CMD_ON_START_DELAY=",
                       "UPSData.ini:SET_DATA_ON_B_DELAY=60"}
        << none;
    // As the page shows them: the UPS's delays, and 0 for the command delay
    // that an empty key leaves to its default.
    QTest::newRow("set output delays as shown: nothing stored or logged")
        << none << none << "SET_UPS_OUTPUT_DELAY_TIME_INFO(\"$ID\",0,60,60,60)"
        << "RES_SET_UPS_OUTPUT_DELAY_TIME_INFO{0}" << noEvents
        << QStringList{set + "ON_A_DELAY=01", set + "ON_B_DELAY=01", set + "ON_C_DELAY=01"}
        << QStringList{"UPSParam.ini:PARAM_DATA_CMD_ON_START_DELAY=",
                       "UPSData.ini:SET_DATA_ON_A_DELAY=60"}
        << none;
    QTest::newRow("set cold start")
        << none << none << "SET_UPS_COLD_START_INFO(\"$ID\",0)"
        << "RES_SET_UPS_COLD_START_INFO{0}" << QList<int>{1112} << QStringList{set + "COLD_START=0"}
        << QStringList{"UPSData.ini:SET_DATA_COLD_START=0"} << none;
    // A new value of 0 is sent as 2 and stored as 0. A maintainer who compares the file with the
    // UPS has to allow for this exchange.
    QTest::newRow("set buzzer: 0 and 2 swap for the UPS")
        << none << none << "SET_BUZZER(\"$ID\",0)"
        << "RES_SET_BUZZER{0}" << QList<int>{1048} << QStringList{set + "BUZZER=2"}
        << QStringList{"UPSData.ini:SET_DATA_BUZZER=0"} << none;
    // An unchanged value is recognised before the UPS is asked: no write, no event, and code 0.
    QTest::newRow("set buzzer, same value: no event")
        << none << none << "SET_BUZZER(\"$ID\",2)"
        << "RES_SET_BUZZER{0}" << noEvents << none << QStringList{"UPSData.ini:SET_DATA_BUZZER=2"}
        << none;

    // ---- operations ----
    QTest::newRow("raw command") << QStringList{"raw|QGS|(230.0 \"OK\")"} << none
                                 << "SEND_UPS_RAW_COMMAND(\"$ID\",\"QGS\")"
                                 << "RES_SEND_UPS_RAW_COMMAND{0}{\"(230.0 \\\"OK\\\")\"}"
                                 << noEvents << QStringList{"SendRawCmd USB1 QGS"} << none << none;
    // No answer is scripted for XYZ. The command is still sent, and the missing answer gives -1.
    QTest::newRow("raw command, no answer")
        << none << none << "SEND_UPS_RAW_COMMAND(\"$ID\",\"XYZ\")"
        << "RES_SEND_UPS_RAW_COMMAND{-1}" << noEvents << QStringList{"SendRawCmd USB1 XYZ"} << none
        << none;
    // An answer is scripted so that the -1 can only come from the identifier; no call is made.
    QTest::newRow("raw command, rejected identifier")
        << QStringList{"raw|QGS|x"} << none << "SEND_UPS_RAW_COMMAND(\"x\",\"QGS\")"
        << "RES_SEND_UPS_RAW_COMMAND{-1}" << noEvents << none << none << none;
    QTest::newRow("buzzer test") << none << none << "EXEC_BUZZER_TEST(\"$ID\")"
                                 << "RES_EXEC_BUZZER_TEST{0}" << QList<int>{1046}
                                 << QStringList{"Test USB1 0 \"\""} << none << none;
    QTest::newRow("buzzer test, refused")
        << QStringList{"test|-36"} << none << "EXEC_BUZZER_TEST(\"$ID\")"
        << "RES_EXEC_BUZZER_TEST{-1}" << noEvents << QStringList{"Test USB1 0 \"\""} << none
        << none;
    // The result of the test is not known yet, so the controller asks for a later check. This row
    // pins that request, and the row for an evaluated test plays its arrival.
    QTest::newRow("self test")
        << none << none << "EXEC_SELF_TEST(\"$ID\")"
        << "RES_EXEC_SELF_TEST{0}" << QList<int>{1047} << QStringList{"Test USB1 1 \"\""} << none
        << QStringList{"SET_RETARD(UPSController,10000,\"CHECK_UPS_TEST_STATUS(1)\")"};
    // A refused test must not schedule the check either, and so leaves the earlier state of
    // GET_SELF_TEST_RESULT alone.
    QTest::newRow("self test, refused")
        << QStringList{"test|-36"} << none << "EXEC_SELF_TEST(\"$ID\")"
        << "RES_EXEC_SELF_TEST{-1}" << noEvents << QStringList{"Test USB1 1 \"\""} << none << none;
    // The second command still goes to the UPS, as the writes of the last command show, but the
    // event is raised for the change alone. On and off differ by 16: 18 against 2 for B, 20
    // against 4 for C.
    QTest::newRow("outlet B on twice: one 1053")
        << none << QStringList{"START_OUTPUT_B_CONTROL(\"$ID\")"}
        << "START_OUTPUT_B_CONTROL(\"$ID\")"
        << "RES_START_OUTPUT_B_CONTROL{0}" << QList<int>{1053}
        << QStringList{"ControlOutlet USB1 18"} << QStringList{"UPSData.ini:SET_DATA_OUTLET_B=1"}
        << none;
    QTest::newRow("outlet B off") << none << none << "STOP_OUTPUT_B_CONTROL(\"$ID\")"
                                  << "RES_STOP_OUTPUT_B_CONTROL{0}" << QList<int>{1054}
                                  << QStringList{"ControlOutlet USB1 2"}
                                  << QStringList{"UPSData.ini:SET_DATA_OUTLET_B=0"} << none;
    QTest::newRow("outlet C on") << none << none << "START_OUTPUT_C_CONTROL(\"$ID\")"
                                 << "RES_START_OUTPUT_C_CONTROL{0}" << QList<int>{1055}
                                 << QStringList{"ControlOutlet USB1 20"}
                                 << QStringList{"UPSData.ini:SET_DATA_OUTLET_C=1"} << none;
    // The expected value is empty and not "<missing>": the key is in the file, and the refused
    // command left it without a state.
    QTest::newRow("outlet C off, refused")
        << QStringList{"outlet|-36"} << none << "STOP_OUTPUT_C_CONTROL(\"$ID\")"
        << "RES_STOP_OUTPUT_C_CONTROL{-1}" << noEvents << QStringList{"ControlOutlet USB1 4"}
        << QStringList{"UPSData.ini:SET_DATA_OUTLET_C="} << none;

    // ---- ports and agent settings ----
    QTest::newRow("set port") << QStringList{"com|COM:/dev/ttyS1"} << none
                              << "SET_COMPORT(\"COM:/dev/ttyS1\")"
                              << "RES_SET_COMPORT{0}" << QList<int>{1022} << none
                              << QStringList{"UPSParam.ini:PARAM_SEARCH_COM=COM:/dev/ttyS1"}
                              << none;
    // The same port again is refused as well, since one is already configured. The 1022 comes from
    // the first command.
    QTest::newRow("set port, one already set")
        << QStringList{"com|COM:/dev/ttyS1"} << QStringList{"SET_COMPORT(\"COM:/dev/ttyS1\")"}
        << "SET_COMPORT(\"COM:/dev/ttyS1\")"
        << "RES_SET_COMPORT{-1}" << QList<int>{1022} << none
        << QStringList{"UPSParam.ini:PARAM_SEARCH_COM=COM:/dev/ttyS1"} << none;
    // The text contains a port of this machine, but together with more. It has to be a listed port
    // as a whole, otherwise a second device name could be slipped into the stored setting.
    QTest::newRow("set port, not a port of this machine")
        << QStringList{"com|COM:/dev/ttyS1"} << none << "SET_COMPORT(\"COM:/dev/ttyS1,USB1\")"
        << "RES_SET_COMPORT{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_SEARCH_COM="} << none;
    // Deleting nothing is a success without an event, so the command can be repeated.
    QTest::newRow("delete ports, none set")
        << none << none << "DELETE_COMPORT"
        << "RES_DELETE_COMPORT{0}" << noEvents << none << none << none;
    // Deleting the port also closes the UPS that is open on it, which is why a loss of connection,
    // 2010, follows the 1023 and the login peer hears a 0.
    QTest::newRow("delete ports closes the UPS on one")
        << QStringList{"device|COM:/dev/ttyS0"} << none << "DELETE_COMPORT()"
        << "RES_DELETE_COMPORT{0}" << QList<int>{1023, 2010} << none
        << QStringList{"UPSParam.ini:PARAM_SEARCH_COM="}
        << QStringList{"NOTIFY_UPS_CONNECT_INFO(0)"};
    // The open UPS is closed first, hence 2010 before 1002, and the same device is then opened
    // again. The reply can come before that has ended, so commands() waits for the new notice.
    QTest::newRow("automatic search with a UPS open")
        << none << none << "AUTO_SEARCH_PORT"
        << "RES_AUTO_SEARCH_PORT{0}" << QList<int>{2010, 1002} << QStringList{"OpenConnection USB1"}
        << none << QStringList{"NOTIFY_UPS_CONNECT_INFO(0)"};
    // There was no connection to lose, so 2010 must not appear. The device is listed by commands()
    // once the controller exists.
    QTest::newRow("automatic search with none open: no false 2010")
        << QStringList{"lateups"} << none << "AUTO_SEARCH_PORT"
        << "RES_AUTO_SEARCH_PORT{0}" << QList<int>{1002} << QStringList{"OpenConnection USB1"}
        << none << none;
    QTest::newRow("automatic search, nothing to find")
        << QStringList{"noups"} << none << "AUTO_SEARCH_PORT"
        << "RES_AUTO_SEARCH_PORT{-1}" << noEvents << none << none << none;
    // The value is stored as it is given, with no range check, which the -7 makes visible.
    QTest::newRow("set sync priority, any number")
        << none << none << "SET_SETTING_SYNC_PRIORITY(-7)"
        << "RES_SET_SETTING_SYNC_PRIORITY{0}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_SYNC_PRIORITY=-7"} << none;
    // With the UPS on battery the interval for that state counts: 5 seconds become 5000 in the
    // timer's message. Each of the three values that changed has its own event, and the new term
    // is passed on to OutputLogController.
    QTest::newRow("set data-log term on battery")
        << QStringList{"status|upsStatus|" + QString::number(UPS_STATUS_BACKUP)} << none
        << "SET_DATALOG_TERM(10,120,5)"
        << "RES_SET_DATALOG_TERM{0}" << QList<int>{1019, 1020, 1021} << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=10",
                       "UPSParam.ini:PARAM_DATA_LOG_RECODE_INT_NORMAL=120",
                       "UPSParam.ini:PARAM_DATA_LOG_RECODE_INT_BACK=5"}
        << QStringList{"SET_RETARD(OutputLogController,0,\"NOTIFY_DATALOG_TERM(10)\")",
                       "UPDATE_ACTION_DATA(7,UPSController,5000,\"RECORD_DATA_LOG\",\"\")",
                       "START_TIMER_ACTION(7)"};
    // A term out of range has a code of its own, -5; an interval out of range gives -1, as a later
    // row shows. The 15 in the file is the default.
    QTest::newRow("set data-log term, term out of range")
        << none << none << "SET_DATALOG_TERM(16,60,10)"
        << "RES_SET_DATALOG_TERM{-5}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=15"} << none;
    // 34 is above the 15 the console may otherwise set, but it is what is stored, so a client that
    // sends the page back unchanged succeeds. Just the interval changed, and just its event is
    // raised.
    QTest::newRow("set data-log term, stored 34 weeks taken back")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=34"} << none
        << "SET_DATALOG_TERM(34,120,10)"
        << "RES_SET_DATALOG_TERM{0}" << QList<int>{1020} << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=34",
                       "UPSParam.ini:PARAM_DATA_LOG_RECODE_INT_NORMAL=120"}
        << none;
    // The limit is the larger of 15 and the stored term: with 20 stored, 21 is refused.
    QTest::newRow("set data-log term, longer than stored and above 15")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=20"} << none
        << "SET_DATALOG_TERM(21,60,10)"
        << "RES_SET_DATALOG_TERM{-5}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=20"} << none;
    // The stored 40 is not a term that may be taken back: it is used as 34, and the file holds 34
    // afterwards, although the command is refused.
    QTest::newRow("set data-log term, stored beyond the data log's longest")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=40"} << none
        << "SET_DATALOG_TERM(40,60,10)"
        << "RES_SET_DATALOG_TERM{-5}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=34"} << none;
    // A stored term outside what the data log keeps is used as the nearest it
    // keeps, shown as such, and taken back unchanged.
    QTest::newRow("data-log term, stored beyond the longest, shown as used")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=35"} << none << "GET_DATALOG_TERM"
        << "RES_GET_DATALOG_TERM{0}{34,60,10}" << noEvents << none << none << none;
    // The lower end works the same way: 0 is shown as 1.
    QTest::newRow("data-log term, stored 0, shown as used")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=0"} << none << "GET_DATALOG_TERM"
        << "RES_GET_DATALOG_TERM{0}{1,60,10}" << noEvents << none << none << none;
    // 34 is the term already in use, so taking it back is no change and raises no event, even
    // though the file began with 35.
    QTest::newRow("set data-log term, stored beyond the longest, used term taken back")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=35"} << none
        << "SET_DATALOG_TERM(34,60,10)"
        << "RES_SET_DATALOG_TERM{0}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=34"} << none;
    QTest::newRow("set data-log term, stored 0, used term taken back")
        << QStringList{"param|PARAM_DATA_LOG_RECODE_TERM=0"} << none << "SET_DATALOG_TERM(1,60,10)"
        << "RES_SET_DATALOG_TERM{0}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=1"} << none;
    // Terms and intervals are accepted together or not at all: the valid 10 is not stored because
    // the 4 is refused. The row on battery above shows 5 accepted.
    QTest::newRow("set data-log term, interval out of range")
        << none << none << "SET_DATALOG_TERM(10,60,4)"
        << "RES_SET_DATALOG_TERM{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_LOG_RECODE_TERM=15",
                       "UPSParam.ini:PARAM_DATA_LOG_RECODE_INT_BACK=10"}
        << none;
    // The UPS takes this setting with four digits, "0030", while the agent stores the plain
    // number.
    QTest::newRow("set maximum backup time")
        << none << none << "SET_MAX_BACKUP_TIME(\"$ID\",30)"
        << "RES_SET_MAX_BACKUP_TIME{0}" << QList<int>{1110}
        << QStringList{set + "MAX_BACKUP_TIME=0030"}
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=30"} << none;
    // The exception among the settings: a refusal by the UPS gives -1, but the agent keeps the
    // value and raises the event.
    QTest::newRow("set maximum backup time, refused by the UPS: kept")
        << QStringList{"refuse|MAX_BACKUP_TIME"} << none << "SET_MAX_BACKUP_TIME(\"$ID\",30)"
        << "RES_SET_MAX_BACKUP_TIME{-1}" << QList<int>{1110}
        << QStringList{set + "MAX_BACKUP_TIME=0030"}
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=30"} << none;
    // The upper end of the range, which just fits the four digits of the UPS's format.
    QTest::newRow("set maximum backup time, the console's longest")
        << none << none << "SET_MAX_BACKUP_TIME(\"$ID\",9999)"
        << "RES_SET_MAX_BACKUP_TIME{0}" << QList<int>{1110}
        << QStringList{set + "MAX_BACKUP_TIME=9999"}
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=9999"} << none;
    // Beyond what the console offers: neither the UPS nor the file is told.
    QTest::newRow("set maximum backup time, above 9999 stores nothing")
        << none << none << "SET_MAX_BACKUP_TIME(\"$ID\",99999)"
        << "RES_SET_MAX_BACKUP_TIME{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=0"} << none;
    // Refused before any write; a minus sign would have no place in the padded format.
    QTest::newRow("set maximum backup time, negative stores nothing")
        << none << none << "SET_MAX_BACKUP_TIME(\"$ID\",-5)"
        << "RES_SET_MAX_BACKUP_TIME{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=0"} << none;
    // A valid number this time, so the refusal comes from the identifier. It has to precede the
    // save, because a refusal by the UPS would not keep the value out of the file.
    QTest::newRow("set maximum backup time, rejected identifier stores nothing")
        << none << none << "SET_MAX_BACKUP_TIME(\"other\",30)"
        << "RES_SET_MAX_BACKUP_TIME{-1}" << noEvents << none
        << QStringList{"UPSParam.ini:PARAM_DATA_MAX_BACKUP_TIME=0"} << none;
}

// Runs one row in a fixed order: set up, connect, prepare, clear the records, send, compare. Each
// record is cleared at a different moment, and that moment decides what the row's expectations
// cover.
void TestUpsConsoleCommands::commands()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(QList<int>, events);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, sent);

    bool connect = true;
    bool lateUps = false;
    applySetup(setup, &connect, &lateUps);
    // Not before applySetup(), as the controller starts looking for its UPS by itself. Building it
    // in init() would have it work with missing files and an empty device list.
    controller = std::make_unique<UPSController>(bus.get(), nullptr, clock);
    if (connect) {
        // The notice marks the end of start-up. A command sent earlier could meet a controller
        // that has no UPS yet.
        QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
    }
    // The controller exists by now, so the lists are changed under the mutex. Both are filled, as
    // applySetup() does for a UPS that is there from the start.
    if (lateUps) {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        fake().deviceLists[UPS_DEVICE_AUTO] = kPort;
        fake().deviceLists[UPS_DEVICE_USB_ONLY] = kPort;
    }
    // A settings file that can no longer be replaced: a directory in its place.
    for (const QString &line : setup.filter(QRegularExpression("^unwritable\\|"))) {
        // Done this late because the controller needs the file to start with.
        const QString path = iniPath(line.section('|', 1).toStdString());
        QVERIFY(QFile::remove(path));
        // The child keeps the directory from being empty, so it can neither be replaced by a
        // rename nor removed like an empty directory.
        QVERIFY(QDir().mkpath(path + "/keep"));
    }
    // Cleared ahead of the earlier commands, so the expected events cover those and the command
    // under test. Events of the start-up are dropped.
    eventLog->received.clear();
    for (const QString &message : before)
        send(message);

    // Cleared after the earlier commands, so "sent" covers the last command alone. For the login
    // peer this matters twice: an old connect notice would end the wait for a new connection too
    // early.
    for (RecordingPeer *peer : {retarder.get(), timer.get(), login.get(), tray.get()})
        peer->received.clear();
    // Called for its side effect of emptying the record, so that the writes are those of the last
    // command.
    fake().takeCalls();
    const QString answer = QString::fromStdString(send(command));
    // An open attempt the command started finishes on the worker threads.
    if (writes.filter(QRegularExpression("^OpenConnection ")).size() > 0) {
        // Without this wait the events and calls of the new connection might still be missing when
        // they are compared.
        QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
    }
    // The mark itself is cut off by mid(1). The pattern is not anchored for the row, so it has to
    // bring its own ^ and $.
    if (reply.startsWith('~')) {
        QVERIFY2(QRegularExpression(reply.mid(1)).match(answer).hasMatch(), qPrintable(answer));
    } else {
        QCOMPARE(answer, reply);
    }

    // Lists are compared as joined text so that a failure prints both in full.
    const auto asText = [](const QList<int> &ids) {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return texts.join(',');
    };
    QCOMPARE(asText(eventIds(eventLog->received)), asText(events));
    QStringList made;
    // Only calls that change or operate the UPS are kept. Reads also appear in the record, and
    // their number may vary without being an error.
    for (const std::string &call : fake().takeCalls()) {
        const QString text = QString::fromStdString(call);
        for (const char *kind :
             {"SetProperty ", "Test ", "ControlOutlet ", "SendRawCmd ", "OpenConnection "}) {
            if (text.startsWith(kind))
                made << text;
        }
    }
    // Order and number have to match, so an extra write fails the row as much as a missing one.
    QCOMPARE(made.join(" | "), writes.join(" | "));
    // The file ends at the first colon, so a value may contain more of them:
    // "UPSParam.ini:PARAM_SEARCH_COM=COM:/dev/ttyS1" checks PARAM_SEARCH_COM for "COM:/dev/ttyS1".
    // The file name is put on both sides so that a failure shows it.
    for (const QString &check : stored) {
        const std::string file = check.section(':', 0, 0).toStdString();
        const QString pair = check.section(':', 1);
        QCOMPARE(file + ":" + iniValue(file, pair.section('=', 0, 0)).toStdString(),
                 file + ":" + pair.section('=', 1).toStdString());
    }
    // Only asks that the expected messages are among those sent. Other messages and their order
    // are not checked.
    QStringList toPeers = retarder->received + timer->received + login->received;
    for (const QString &message : sent)
        QVERIFY2(toPeers.contains(message), qPrintable(toPeers.join('\n')));
}

// Texts from the UPS come back through the console's %s reader as they were.
void TestUpsConsoleCommands::quotedTextsReadBack()
{
    // Needed by the signature of applySetup(); this test has its UPS from the start, so neither
    // value is looked at.
    bool connect = true;
    bool lateUps = false;
    // The text is UPS "7"\x, with the two characters that the wire format has to escape.
    const std::string model = "UPS \"7\"\\x";
    applySetup({"key|MODEL|RO|" + QString::fromStdString(model)}, &connect, &lateUps);
    controller = std::make_unique<UPSController>(bus.get(), nullptr, clock);
    QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);

    // Parse() moves both cursors it is given, so it works on a copy of the reply. That copy is
    // gone when the lambda returns; the decoded texts therefore lie in "area", which belongs to
    // the caller, and the values point into it.
    const auto parse = [](const std::string &reply, const char *format, parameter *values,
                          std::string &area) {
        std::string copy = reply;
        char *cursor = &copy[0];
        // Sized before its address is taken, since resizing could move the buffer. Decoding
        // removes quotes and backslashes, so the texts fit the length of the reply.
        area.assign(reply.size() + 1, '\0');
        char *areaCursor = &area[0];
        return Parse(&cursor, format, values, &areaCursor);
    };
    parameter values[DISPATCH_MAX_VALUES];
    std::string area;
    const std::string list = send(QStringLiteral("GET_UPS_LIST"));
    // The values are numbered along the format: 0 is the code, 1 the identifier, 2 the port and 3
    // the model. Parse() returns 0 on success.
    QCOMPARE(parse(list, "RES_GET_UPS_LIST{%n}{%s,%s,%s,%n,%n}", values, area), 0);
    // Copied into a string because the second parse overwrites the area the pointer refers to.
    const std::string id = values[1].value.text;
    QCOMPARE(id, "AB1234" + model);
    QCOMPARE(std::string(values[3].value.text), model);

    // The identifier read back is the one the next command is accepted with.
    const std::string info =
        send(QString::fromStdString("GET_SYSTEM_UPS_INFO(" + EscapeSequence::encode(id) + ")"));
    // The format ends in the middle of the group on purpose: the code and the first two texts are
    // enough here, and the rest of the reply is left unread.
    QCOMPARE(parse(info, "RES_GET_SYSTEM_UPS_INFO{%n}{%s,%s", values, area), 0);
    // Code 0 is the point of the round trip: after decoding and encoding again, the identifier
    // still fits the UPS.
    QCOMPARE(values[0].value.number, 0LL);
    QCOMPARE(std::string(values[1].value.text), model);
}

// The expected writes hold the new values followed by the old ones. Within one command the order
// stays the same; with two commands the later one is undone first, so the buzzer goes back before
// the reboot settings.
void TestUpsConsoleCommands::refusedCopyPutsTheUpsBack_data()
{
    QTest::addColumn<QString>("refused"); // "at once", or "later" on the writer's thread
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("reply");          // of the last command
    QTest::addColumn<QStringList>("upsRefuses"); // keys the UPS refuses once the commands ran
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("onTheUps"); // "KEY=value" afterwards
    QTest::addColumn<QString>("logged");

    const QString set = "SetProperty USB1 ";
    // Four calls: 120 and 2 as asked for, then 100 and 1 as they were in the agent's copy.
    const QStringList sensitivity{set + "OUTPUT_VOLTAGE=120", set + "INPUT_SENSITIVITY=2",
                                  set + "OUTPUT_VOLTAGE=100", set + "INPUT_SENSITIVITY=1"};
    // Part of the warning the controller must log. It is compared literally, so rewording the
    // message means changing it here too.
    const QString back = "the UPS has the previous output voltage and input sensitivity again";
    QTest::newRow("refused at once")
        << "at once" << QStringList{"SET_UPS_SENSITIVITY(\"$ID\",120,2)"}
        << "RES_SET_UPS_SENSITIVITY{-7}" << QStringList() << sensitivity
        << QStringList{"OUTPUT_VOLTAGE=100", "INPUT_SENSITIVITY=1"} << back;
    // The console hears of the failure from the settings writer's report.
    QTest::newRow("refused later")
        << "later" << QStringList{"SET_UPS_SENSITIVITY(\"$ID\",120,2)"}
        << "RES_SET_UPS_SENSITIVITY{0}" << QStringList() << sensitivity
        << QStringList{"OUTPUT_VOLTAGE=100", "INPUT_SENSITIVITY=1"} << back;
    // The UPS takes the voltage back but refuses the sensitivity, so it ends up with 100 and 2.
    // The number of writes shows that no further attempt follows.
    QTest::newRow("write-back refused by the UPS: tried once")
        << "later" << QStringList{"SET_UPS_SENSITIVITY(\"$ID\",120,2)"}
        << "RES_SET_UPS_SENSITIVITY{0}" << QStringList{"INPUT_SENSITIVITY"} << sensitivity
        << QStringList{"OUTPUT_VOLTAGE=100", "INPUT_SENSITIVITY=2"}
        << "the previous output voltage and input sensitivity could not be written back to the "
           "UPS";
    // Two changes of one file whose saves fail together: both are taken back.
    QTest::newRow("two changes refused later")
        << "later" << QStringList{"SET_UPS_REBOOT_INFO(\"$ID\",0,30,50)", "SET_BUZZER(\"$ID\",0)"}
        << "RES_SET_BUZZER{0}" << QStringList()
        << QStringList{set + "AUTO_REBOOT=0",
                       set + "DELAY_START=030",
                       set + "REBOOT_BATTERY_LEVEL=050",
                       set + "BUZZER=2",
                       set + "BUZZER=0",
                       set + "AUTO_REBOOT=1",
                       set + "DELAY_START=010",
                       set + "REBOOT_BATTERY_LEVEL=000"}
        << QStringList{"AUTO_REBOOT=1", "DELAY_START=010", "BUZZER=0"}
        << "the UPS has the previous reboot settings again";
}

// A UPS setting reaches the UPS before the agent's copy is saved: when the
// copy is refused, the previous values in the agent's copy go back to the
// UPS with the same call, once, and no event reports the change.
void TestUpsConsoleCommands::refusedCopyPutsTheUpsBack()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, commands);
    QFETCH(QString, reply);
    QFETCH(QStringList, upsRefuses);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, onTheUps);
    QFETCH(QString, logged);
    bool connect = true;
    bool lateUps = false;
    applySetup({}, &connect, &lateUps);
    std::unique_ptr<IniFileWriter> writer;
    // Installed before the controller is created, so that its saves go through the writer's queue.
    // Without a writer a failed save is known while the command still runs, which is why just that
    // case can answer -7.
    if (refused == "later") {
        writer = std::make_unique<IniFileWriter>();
        writer->install();
    }
    controller = std::make_unique<UPSController>(bus.get(), nullptr, clock);
    QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
    // Start-up may save settings of its own. They have to be on the disk before the file is read
    // as the state to return to.
    if (writer)
        writer->waitFor(writer->lastQueued());
    // The raw bytes are kept, not single keys, so that the comparison at the end also notices a
    // key that was added or lost.
    const QByteArray stored = [] {
        QFile file(iniPath("UPSData.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    eventLog->received.clear();
    fake().takeCalls();
    // Also an assertion: Qt Test fails the test if the announced message does not come. The text
    // is escaped because it is meant literally.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));

    QString answer;
    if (writer) {
        // The saves wait for the disk until every command has queued its own.
        GatedFsync::close();
        // Aims at this one file, so saves of the other settings file still work. The fault sits in
        // the rename, the step by which the new content would replace the old.
        FaultyRename::armFor(FaultyRename::Fault::FailAll, "UPSData.ini");
        for (const QString &command : commands)
            answer = QString::fromStdString(send(command));
        {
            // The refusal is set after the commands have run. Earlier, it would make the commands
            // themselves fail instead of the write-back.
            std::lock_guard<std::recursive_mutex> lock(fake().mutex);
            for (const QString &key : upsRefuses)
                fake().unit(kPort).setResults[key.toStdString()] = UT_ERR_IO;
        }
        const IniFileWriter::Ticket from = 0;
        bool failed = false;
        bool ended = false;
        // Registered while the gate is closed, so the saves cannot have ended before someone
        // listens. The range runs to the last queued save and therefore covers those of all the
        // commands.
        writer->whenDone(from, writer->lastQueued(), [&](bool ok) {
            failed = !ok;
            ended = true;
        });
        // From here on the queued saves run into the fault.
        GatedFsync::open();
        QTRY_VERIFY_WITH_TIMEOUT(ended, kWait);
        QVERIFY(failed);
        // Disarmed before the wait below, as the rewrite of the old values goes to the same file
        // and has to succeed.
        FaultyRename::arm(FaultyRename::Fault::None);
        // The copy's own rewrite of the previous values goes to the disk.
        writer->waitFor(writer->lastQueued());
        // Lets reports still waiting in the event loop arrive before the results are compared.
        QCoreApplication::processEvents();
    } else {
        const QString path = iniPath("UPSData.ini");
        // The same trick as in commands(): a directory that is not empty stands where the file has
        // to go, so the save fails within the command.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + "/keep"));
        for (const QString &command : commands)
            answer = QString::fromStdString(send(command));
    }
    // For two commands this is the reply to the second; the first is covered by the writes.
    QCOMPARE(answer, reply);

    QStringList made;
    // Reads are left out, and the order of what remains is compared, since undoing has to follow
    // the change.
    for (const std::string &call : fake().takeCalls()) {
        if (call.rfind("SetProperty ", 0) == 0)
            made << QString::fromStdString(call);
    }
    QCOMPARE(made, writes);
    // Looks at the state of the device itself, in the UPS's format. In the row with a refused
    // write-back this is what shows that the new sensitivity stayed.
    for (const QString &value : onTheUps) {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        const std::string key = value.section('=', 0, 0).toStdString();
        QCOMPARE(key + "=" + fake().unit(kPort).properties[key], value.toStdString());
    }
    // The change did not last, so even a reply of 0 given before the save failed must not leave an
    // event behind.
    QCOMPARE(eventIds(eventLog->received), QList<int>());
    // Checked with the writer only: in the other case a directory stands in the place of the file.
    if (writer) {
        QFile file(iniPath("UPSData.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }
}

// Two outcomes of one command. The refused row expects no write at all, unlike the put-back rows
// above, because there is no earlier date that could be given back.
void TestUpsConsoleCommands::firstBatteryDatesWaitForTheDisk_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QList<int>>("events");
    const QString set = "SetProperty USB1 ";
    QTest::newRow("saved") << false << "RES_SET_UPS_BATTERY_CHANGE_INFO{0}"
                           << QStringList{set + "BATTERY_REPLACE=20240201",
                                          set + "UPS_INSTALLATION=20240101"}
                           << QList<int>{1039};
    QTest::newRow("refused") << true << "RES_SET_UPS_BATTERY_CHANGE_INFO{-7}" << QStringList()
                             << QList<int>();
}

// First battery dates with the saves on the settings writer's thread: the
// console is answered once the copy's save has ended, and the UPS gets the
// dates only when it succeeded.
void TestUpsConsoleCommands::firstBatteryDatesWaitForTheDisk()
{
    QFETCH(bool, refused);
    QFETCH(QString, reply);
    QFETCH(QStringList, writes);
    QFETCH(QList<int>, events);
    bool connect = true;
    bool lateUps = false;
    // 00000000 on the UPS is what makes these the first dates and selects the path that saves
    // before it writes.
    applySetup({"key|BATTERY_REPLACE|RW|00000000", "key|UPS_INSTALLATION|RW|00000000"}, &connect,
               &lateUps);
    // A local object, so the controller that uses it has to be ended before this function returns.
    IniFileWriter writer;
    writer.install();
    controller = std::make_unique<UPSController>(bus.get(), nullptr, clock);
    QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
    // Saves from the start-up are finished first, so the fault armed below meets those of the
    // command alone.
    writer.waitFor(writer.lastQueued());
    eventLog->received.clear();
    fake().takeCalls();
    if (refused) {
        FaultyRename::armFor(FaultyRename::Fault::FailAll, "UPSData.ini");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("the battery dates were not sent to the UPS"));
    }
    // send() waits for the deferred answer here, with the event loop running, because the reply
    // depends on how the save ends.
    const QString answer = QString::fromStdString(
        send("SET_UPS_BATTERY_CHANGE_INFO(\"$ID\",\"20240101\",\"20240201\",\"\","
             "\"20270201\")"));
    // Taken back once the answer is there, so that restoring the old dates can be saved.
    FaultyRename::arm(FaultyRename::Fault::None);
    // The files are read below, so whatever is still queued has to be written first.
    writer.waitFor(writer.lastQueued());
    QCoreApplication::processEvents();
    QCOMPARE(answer, reply);
    QStringList made;
    for (const std::string &call : fake().takeCalls()) {
        if (call.rfind("SetProperty ", 0) == 0)
            made << QString::fromStdString(call);
    }
    // Compared after the wait, so a write to the UPS that came late would be noticed as well.
    QCOMPARE(made, writes);
    QCOMPARE(eventIds(eventLog->received), events);
    // Neither file keeps dates the UPS did not get.
    QCOMPARE(iniValue("UPSData.ini", "SET_DATA_BATTERY_REPLACE_DATE"),
             refused ? QString("00000000") : QString("20240201"));
    // This date lies in the other file, whose saves were not made to fail. It must still go back
    // when UPSData.ini cannot be saved.
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_USED_START_DATE"),
             refused ? QString("00000000") : QString("20240101"));
    // The empty QString stands for a key that is present without a value; a key that is gone would
    // read "<missing>" and fail.
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_NEXT_BATTERY_REPLACE_DATE"),
             refused ? QString() : QString("20270201"));
    // Ended here and not in cleanup(), while the writer still exists. The empty pointer tells
    // cleanup() that there is nothing left to stop.
    controller->Term();
    controller.reset();
}

// Provides a main() with a QCoreApplication, so the waits have an event loop, without needing a
// display.
QTEST_GUILESS_MAIN(TestUpsConsoleCommands)
#include "tst_upsconsolecommands.moc"
