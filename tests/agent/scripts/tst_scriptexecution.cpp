// The script component on a bus with stand-ins for the event log and the
// retarder: every reply form, the event entries of settings changes, the
// credentials that never leave, escaped free text, test runs, the shutdown
// scripts that a busy queue never drops, and the stop road's notice.

#include "Communication.h"
#include "CryptCodec.h"
#include "DeferredReply.h"
#include "LocalScripts.h"
#include "Receivable.h"
#include "ScriptExecution.h"
#include "ScriptSettingFileAccess.h"

#include <QTemporaryDir>
#include <QTest>

using namespace LocalScripts;

namespace {
// Notes the text of every message it gets and answers "OK", so a test can compare exactly what the
// component sent, in order and with no extras.
class Recorder : public Receivable
{
public:
    QStringList got;
    CommunicationData receive(CommunicationData message) override
    {
        got << QString::fromStdString(message.getMessage());
        return CommunicationData("OK");
    }
};

// The exact text stopRoad() expects at the retarder. It is compared whole, so a change of any
// argument fails that test.
const QString kNotice = QStringLiteral("SET_RETARD(Sentrel,0,\"NOTIFY_SCRIPT_FINISHED\")");
} // namespace

class TestScriptExecution : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around every test function and
    // around every row of a function that has a _data() partner.
    void initTestCase();
    void init();
    void cleanup();
    void emptyStore_data();
    void emptyStore();
    void settingsRoundTrip();
    void escapedFields();
    void simulations();
    void shutdownScriptsAreNeverDropped();
    void stopRoad();
    void outOfRangeValuesAreRefused_data();
    void outOfRangeValuesAreRefused();
    void componentCommandsCheckTheSender_data();
    void componentCommandsCheckTheSender();

private:
    QString call(const QString &message, QString from = QString());
    // Sends a SET_SCRIPT_SETTING request that must succeed, whether it adds a setting (-1) or
    // changes a numbered one.
    void store(const QString &message);

    QTemporaryDir root;
    Communication bus;
    Recorder eventLog;
    Recorder retarder;
    // Holds a pointer to the bus, which in turn holds pointers to the two recorders. It is
    // declared last so that it is destroyed first.
    std::unique_ptr<ScriptExecution> component;
};

void TestScriptExecution::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before any script is written and before the first component is built, so that they work
    // under the temporary folder.
    qputenv("VYX_ROOT", root.path().toUtf8());
    // The recorders stay connected for the whole run, so init() empties their lists instead of
    // connecting them again.
    QCOMPARE(bus.connect(Address("EventLogComponent"), &eventLog), 0);
    QCOMPARE(bus.connect(Address("RetarderController"), &retarder), 0);
    QVERIFY(write("ok.sh", "exit 0"));
    // Sleeps longer than the longest wait in these tests (10 s), so a run of it is still going
    // when a test looks at the busy state. Tests end it with CANCEL or by a run that displaces it,
    // not by waiting.
    QVERIFY(write("slow.sh", "sleep 20"));
}

void TestScriptExecution::init()
{
    clearOrder();
    eventLog.got.clear();
    retarder.got.clear();
    // A fresh component for each row: no running script and no last result carries over, which the
    // "result before any run" row relies on.
    component.reset(new ScriptExecution(&bus));
}

void TestScriptExecution::cleanup()
{
    // The component goes first, so nothing is still working with the settings while they are
    // removed.
    component.reset();
    ScriptSettingFileAccess files;
    // With the store empty again, the first setting added with -1 gets number 1 and the second
    // number 2. The requests that name 1 or 2 depend on this. No test stores more than two, so 20
    // leaves ample room.
    for (int n = 1; n <= 20; ++n)
        files.remove(n);
}

// Sends one request over the bus and returns the reply text. With no sender given, the command
// picks it: EXEC_SHUTDOWN_SCRIPT goes out as ShtdnController, DISTRIBUTE_EVENT and
// NOTIFY_EVENT_ACTION as EventLogComponent, anything else, such as CANCEL, as LoginController. A
// test of the sender check passes its own.
QString TestScriptExecution::call(const QString &message, QString from)
{
    // Commands of components come from the component that sends them.
    if (from.isEmpty())
        from = message.startsWith("EXEC_SHUTDOWN_SCRIPT") ? QStringLiteral("ShtdnController")
               : message.startsWith("DISTRIBUTE_EVENT") || message.startsWith("NOTIFY_EVENT")
                   ? QStringLiteral("EventLogComponent")
                   : QStringLiteral("LoginController");
    CommunicationData reply;
    // The reply is read as soon as the call returns, so a test sees the state of the recorders
    // just as it was when the component answered.
    bus.call(Address(from.toStdString()), Address("ScriptExecutionController"),
             CommunicationData(message.toStdString()), &reply);
    return QString::fromStdString(reply.getMessage());
}

void TestScriptExecution::store(const QString &message)
{
    // A mismatch marks the test as failed but returns only from this helper; the calling test runs
    // on.
    QCOMPARE(call(message), QStringLiteral("RES_SET_SCRIPT_SETTING{0}"));
}

// Each row puts one value out of range and keeps the other two valid, so the refusal can only come
// from that value.
void TestScriptExecution::outOfRangeValuesAreRefused_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("hostOS");
    QTest::addColumn<QString>("atShutdown");
    QTest::newRow("protocol 8") << "8"
                                << "2"
                                << "1";
    QTest::newRow("protocol -1") << "-1"
                                 << "2"
                                 << "1";
    QTest::newRow("protocol 999") << "999"
                                  << "2"
                                  << "1";
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a protocol that
    // settingsRoundTrip() stores with success, so the range must be checked before any narrowing.
    QTest::newRow("protocol past 32 bits") << "4294967297"
                                           << "2"
                                           << "1";
    QTest::newRow("host OS 5") << "3"
                               << "5"
                               << "1";
    QTest::newRow("host OS -1") << "3"
                                << "-1"
                                << "1";
    // The one row whose protocol and host OS are both valid; only the flag is wrong.
    QTest::newRow("run-at-shutdown 2") << "3"
                                       << "2"
                                       << "2";
}

void TestScriptExecution::outOfRangeValuesAreRefused()
{
    QFETCH(QString, protocol);
    QFETCH(QString, hostOS);
    QFETCH(QString, atShutdown);
    // The part that both commands share: a test run takes the same fields as a setting, but
    // without number, name and run-at-shutdown flag. For the row "host OS 5" it begins
    // 3,"h",5,"UTF-8".
    const QString fields = QStringLiteral("%1,\"h\",%2,\"UTF-8\",\"\",\"\",\"\",\"\",0,30,"
                                          "\"a.usc\",60")
                               .arg(protocol, hostOS);
    QCOMPARE(call("SET_SCRIPT_SETTING(-1,\"n\"," + fields + "," + atShutdown + ")"),
             QStringLiteral("RES_SET_SCRIPT_SETTING{-1}"));
    // The refused setting must not have been stored in part: the list has no record after its
    // status.
    QCOMPARE(call("GET_SCRIPT_INFO_LIST"), QStringLiteral("RES_GET_SCRIPT_INFO_LIST{0}"));
    QVERIFY(eventLog.got.isEmpty());
    // A test run has no run-at-shutdown field, so in the row with flag 2 its fields are all valid
    // and no refusal could be expected.
    if (atShutdown == "1")
        QCOMPARE(call("EXEC_SCRIPT_SIMULATION(" + fields + ")"),
                 QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{-1}"));
}

void TestScriptExecution::componentCommandsCheckTheSender_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("reply");
    QTest::newRow("shutdown scripts from a console") << "EXEC_SHUTDOWN_SCRIPT"
                                                     << "LoginController"
                                                     << "RES_EXEC_SHUTDOWN_SCRIPT{-1}";
    // Being a component is not enough: the event log may send event commands but not this one.
    QTest::newRow("shutdown scripts from the event log") << "EXEC_SHUTDOWN_SCRIPT"
                                                         << "EventLogComponent"
                                                         << "RES_EXEC_SHUTDOWN_SCRIPT{-1}";
    QTest::newRow("event action from a console") << "NOTIFY_EVENT_ACTION(2001)"
                                                 << "LoginController"
                                                 << "RES_NOTIFY_EVENT_ACTION{-1}";
    QTest::newRow("event from the shutdown control") << "DISTRIBUTE_EVENT(1004,\"\")"
                                                     << "ShtdnController"
                                                     << "RES_DISTORIBUTE_EVENT{-1}";
    // The only accepted row. It shows that the same setup does start a run when the sender is
    // right, so the refusals above come from the sender alone.
    QTest::newRow("event from its owner") << "DISTRIBUTE_EVENT(2001,\"\")"
                                          << "EventLogComponent"
                                          << "RES_DISTORIBUTE_EVENT{0}";
}

void TestScriptExecution::componentCommandsCheckTheSender()
{
    QFETCH(QString, request);
    QFETCH(QString, from);
    QFETCH(QString, reply);
    // The setting has the shutdown flag and, after the next step, both events, so every request in
    // the table would find a script to start. Without it, a command that ignored the sender would
    // also start nothing. slow.sh keeps an accepted run alive until CANCEL.
    store("SET_SCRIPT_SETTING(-1,\"n\",4,\"\",0,\"UTF-8\",\"\",\"\",\"\",\"\",0,30,\"slow.sh\",60,"
          "1)");
    QCOMPARE(call("SET_EVENT_ACTION(1,\"1004,2001\")"), QStringLiteral("RES_SET_EVENT_ACTION{0}"));
    // The reply comes from the sender given in the row, not from the default that call() would
    // choose.
    QCOMPARE(call(request, from), reply);
    // A refused command started nothing.
    QCOMPARE(call("CANCEL"), reply.endsWith("{0}") ? QStringLiteral("RES_CANCEL{0}")
                                                   : QStringLiteral("RES_CANCEL{-1}"));
    retarder.got.clear();
}

// Asking for a list, a total or a run of nothing succeeds with {0}, while naming a setting that
// does not exist gives {-1}.
void TestScriptExecution::emptyStore_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");
    QTest::newRow("info list") << "GET_SCRIPT_INFO_LIST"
                               << "RES_GET_SCRIPT_INFO_LIST{0}";
    QTest::newRow("event actions") << "GET_EVENT_ACTION_LIST"
                                   << "RES_GET_EVENT_ACTION_LIST{0}";
    QTest::newRow("shutdown list") << "GET_SHUTDOWN_SCRIPT_INFO_LIST"
                                   << "RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}";
    // The first group is the status, the second the sum, which is 0 when no setting runs at
    // shutdown.
    QTest::newRow("total time") << "GET_SHUTDOWN_SCRIPT_TOTAL_TIME"
                                << "RES_GET_SHUTDOWN_SCRIPT_TOTAL_TIME{0}{0}";
    // The second group holds 1 while a script runs and 0 otherwise, followed by the error text.
    QTest::newRow("result before any run") << "GET_SCRIPT_EXEC_RESULT"
                                           << "RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}";
    // Having nothing to cancel is a failure. Other tests use this difference to tell whether a run
    // was going.
    QTest::newRow("cancel, nothing runs") << "CANCEL"
                                          << "RES_CANCEL{-1}";
    QTest::newRow("missing setting") << "GET_SCRIPT_SETTING(3)"
                                     << "RES_GET_SCRIPT_SETTING{-1}";
    QTest::newRow("missing event action") << "GET_EVENT_ACTION(3)"
                                          << "RES_GET_EVENT_ACTION{-1}";
    QTest::newRow("set missing event action") << "SET_EVENT_ACTION(3,\"2001\")"
                                              << "RES_SET_EVENT_ACTION{-1}";
    QTest::newRow("delete missing") << "DELETE_SCRIPT_SETTING(3)"
                                    << "RES_DELETE_SCRIPT_SETTING{-1}";
    QTest::newRow("swap missing") << "SWAP_SCRIPT_SETTING_PRIORITY(1,2)"
                                  << "RES_SWAP_SCRIPT_SETTING_PRIORITY{-1}";
    // Any number but -1 means a change, so an unknown number is refused and does not create
    // setting 4.
    QTest::newRow("change of a missing setting")
        << "SET_SCRIPT_SETTING(4,\"n\",3,\"h\",2,\"UTF-8\",\"\",\"\",\"\",\"\",0,30,\"a.usc\",60,1)"
        << "RES_SET_SCRIPT_SETTING{-1}";
    QTest::newRow("shutdown scripts, none") << "EXEC_SHUTDOWN_SCRIPT"
                                            << "RES_EXEC_SHUTDOWN_SCRIPT{0}";
    QTest::newRow("event, none") << "NOTIFY_EVENT_ACTION(2001)"
                                 << "RES_NOTIFY_EVENT_ACTION{0}";
    // A request that cannot be understood gets a bare ERROR with no RES_ name, and so does a known
    // command with an argument of the wrong kind, as in the next row.
    QTest::newRow("unknown command") << "GET_NOTHING"
                                     << "ERROR";
    QTest::newRow("bad arguments") << "GET_SCRIPT_SETTING(x)"
                                   << "ERROR";
}

void TestScriptExecution::emptyStore()
{
    QFETCH(QString, request);
    QFETCH(QString, reply);
    QCOMPARE(call(request), reply);
    // Neither reading nor a refused change or delete may leave an event entry.
    QCOMPARE(eventLog.got, QStringList());
}

void TestScriptExecution::settingsRoundTrip()
{
    // Credentials travel encrypted in the request; the plain text is seen again only when the test
    // reads the stored setting further down.
    const QByteArray user = CryptCodec().encrypt("alice");
    const QByteArray pass = CryptCodec().encrypt("secret");
    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"first\",3,\"10.0.0.1\",2,\"UTF-8\",\"%1\","
                         "\"%2\",\"\",\"\",2,30,\"a.usc\",60,1)")
              .arg(QString::fromLatin1(user), QString::fromLatin1(pass)));
    // Differs from the first in protocol, host OS, times and flag, so that the lists below show
    // which field lands where.
    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"second\",1,\"h2\",1,\"\",\"\",\"\",\"\",\"\","
                         "0,10,\"b.usc\",15,0)"));
    // One 1106 entry per new setting, in the order they were added.
    QCOMPARE(eventLog.got, (QStringList{"EVENTLOG(1106,\"first\")", "EVENTLOG(1106,\"second\")"}));

    // Credentials never leave: each field reads "".
    QCOMPARE(call("GET_SCRIPT_SETTING(1)"),
             QStringLiteral("RES_GET_SCRIPT_SETTING{0}{\"first\",3,\"10.0.0.1\",2,\"UTF-8\",\"\","
                            "\"\",\"\",\"\",2,30,\"a.usc\",60,1,1}"));
    QCOMPARE(call("SET_EVENT_ACTION(1,\"2001,1004\")"), QStringLiteral("RES_SET_EVENT_ACTION{0}"));
    // The list comes back in the order it was sent, not sorted.
    QCOMPARE(call("GET_EVENT_ACTION(1)"), QStringLiteral("RES_GET_EVENT_ACTION{0}{\"2001,1004\"}"));

    // A change with empty credentials keeps the stored ones, the event list
    // and the priority.
    eventLog.got.clear();
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"renamed\",3,\"10.0.0.2\",2,\"UTF-8\",\"\",\"\","
                         "\"\",\"\",2,30,\"a.usc\",90,1)"));
    // A change is logged as 1108 with the new name, not as 1106.
    QCOMPARE(eventLog.got, QStringList{"EVENTLOG(1108,\"renamed\")"});
    // Read straight from the store, because the replies blank the credentials and could not show
    // whether they were kept.
    const ScriptSetting changed = ScriptSettingFileAccess().read(1);
    QCOMPARE(changed.getGeneralUserName(), QStringLiteral("alice"));
    QCOMPARE(changed.getGeneralUserPass(), QStringLiteral("secret"));
    QCOMPARE(changed.getEventListString(), QStringLiteral("2001,1004"));
    QCOMPARE(changed.getPriority(), 1);
    QCOMPARE(changed.getHostName(), QStringLiteral("10.0.0.2"));

    // The same values again, with empty credentials or with the stored ones
    // sent anew (encrypted afresh), change nothing: no change event, until a
    // value does change.
    eventLog.got.clear();
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"renamed\",3,\"10.0.0.2\",2,\"UTF-8\",\"\",\"\","
                         "\"\",\"\",2,30,\"a.usc\",90,1)"));
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"renamed\",3,\"10.0.0.2\",2,\"UTF-8\",\"%1\","
                         "\"%2\",\"\",\"\",2,30,\"a.usc\",90,1)")
              .arg(QString::fromLatin1(CryptCodec().encrypt("alice")),
                   QString::fromLatin1(CryptCodec().encrypt("secret"))));
    // Only the shutdown time differs, 90 to 120. The three requests since the list was cleared
    // therefore leave a single 1108 entry.
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"renamed\",3,\"10.0.0.2\",2,\"UTF-8\",\"\",\"\","
                         "\"\",\"\",2,30,\"a.usc\",120,1)"));
    QCOMPARE(eventLog.got, QStringList{"EVENTLOG(1108,\"renamed\")"});
    QCOMPARE(ScriptSettingFileAccess().read(1).getShutdownTime(), 120);
    // Back to 90 seconds, which the total below expects.
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"renamed\",3,\"10.0.0.2\",2,\"UTF-8\",\"\",\"\","
                         "\"\",\"\",2,30,\"a.usc\",90,1)"));

    // Each record is number, name, shutdown flag, host, protocol. This is not the order of
    // SET_SCRIPT_SETTING, where the protocol comes before the host and the flag is last.
    QCOMPARE(call("GET_SCRIPT_INFO_LIST"),
             QStringLiteral("RES_GET_SCRIPT_INFO_LIST{0}{1,\"renamed\",1,\"10.0.0.2\",3}"
                            "{2,\"second\",0,\"h2\",1}"));
    // Only settings with the flag set are listed, so "second" is left out.
    QCOMPARE(call("GET_SHUTDOWN_SCRIPT_INFO_LIST"),
             QStringLiteral("RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}{1,\"renamed\"}"));
    // The sum takes only flagged settings: 90, not 90 + 15 = 105.
    QCOMPARE(call("GET_SHUTDOWN_SCRIPT_TOTAL_TIME"),
             QStringLiteral("RES_GET_SHUTDOWN_SCRIPT_TOTAL_TIME{0}{90}"));
    // Trades the two priorities and leaves the numbers alone, so the next list shows setting 2
    // ahead of setting 1.
    QCOMPARE(call("SWAP_SCRIPT_SETTING_PRIORITY(1,2)"),
             QStringLiteral("RES_SWAP_SCRIPT_SETTING_PRIORITY{0}"));
    QCOMPARE(call("GET_EVENT_ACTION_LIST"),
             QStringLiteral("RES_GET_EVENT_ACTION_LIST{0}{2,\"second\"}{1,\"renamed\"}"));

    eventLog.got.clear();
    QCOMPARE(call("DELETE_SCRIPT_SETTING(2)"), QStringLiteral("RES_DELETE_SCRIPT_SETTING{0}"));
    // The entry carries the name although the request gave only the number.
    QCOMPARE(eventLog.got, QStringList{"EVENTLOG(1107,\"second\")"});
}

void TestScriptExecution::escapedFields()
{
    // After the C++ escapes, the name in the request is a\"b\\c\td: a quote, a backslash and a
    // tab, each escaped with a backslash. The file name holds an escaped quote too.
    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"a\\\"b\\\\c\\td\",3,\"h-x.example\",2,"
                         "\"UTF-8\",\"\",\"\",\"\",\"\",0,30,\"p\\\"q.usc\",60,1)"));
    // Messages to other components need the same escaping as replies, or the quote after the a
    // would end the field early.
    QCOMPARE(eventLog.got, QStringList{"EVENTLOG(1106,\"a\\\"b\\\\c\\td\")"});
    QCOMPARE(
        call("GET_SCRIPT_INFO_LIST"),
        QStringLiteral("RES_GET_SCRIPT_INFO_LIST{0}{1,\"a\\\"b\\\\c\\td\",1,\"h-x.example\",3}"));
    QCOMPARE(call("GET_SCRIPT_SETTING(1)"),
             QStringLiteral("RES_GET_SCRIPT_SETTING{0}{\"a\\\"b\\\\c\\td\",3,\"h-x.example\",2,"
                            "\"UTF-8\",\"\",\"\",\"\",\"\",0,30,\"p\\\"q.usc\",60,1,1}"));
    // An event list that is no list of event ids is refused, the stored one kept.
    QCOMPARE(call("SET_EVENT_ACTION(1,\"1\\\"}\")"), QStringLiteral("RES_SET_EVENT_ACTION{-1}"));
    // Still empty, since no valid list was ever stored for this setting.
    QCOMPARE(call("GET_EVENT_ACTION(1)"), QStringLiteral("RES_GET_EVENT_ACTION{0}{\"\"}"));

    // A file name any local user can choose cannot add records to the reply.
    QFile odd(scriptDir() + QStringLiteral("/x\"}{\"y.usc"));
    QVERIFY(odd.open(QIODevice::WriteOnly));
    odd.close();
    // With no DeferredReply scope around it, the request is answered in full before the call
    // returns.
    const QString list = call("GET_SCRIPT_LIST");
    QVERIFY2(list.startsWith("RES_GET_SCRIPT_LIST{0}"), qPrintable(list));
    QVERIFY2(list.contains("{\"x\\\"}{\\\"y.usc\"}"), qPrintable(list));

    // A console's request is answered once the folder has been listed off
    // the main thread, with the same text.
    std::string answered;
    {
        // While the scope lives, the component may take over the reply and send it later through
        // this callback. The callback writes to a variable declared outside the block, since it
        // runs after the scope has ended.
        DeferredReply::Scope scope([&answered](const std::string &reply) { answered = reply; });
        call("GET_SCRIPT_LIST");
        QVERIFY(scope.taken());
    }
    // The call has returned but the answer has not come yet. The next check keeps processing
    // events until it does, for up to 5 s.
    QVERIFY(answered.empty());
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(answered), list, 5000);
    // cleanup() removes settings only, so the test takes its own file away.
    QVERIFY(odd.remove());
}

void TestScriptExecution::simulations()
{
    // The reply {0} only says that the run was started. What goes wrong after that shows in
    // GET_SCRIPT_EXEC_RESULT, which is why the next check has to poll.
    QCOMPARE(
        call("EXEC_SCRIPT_SIMULATION(0,\"h\",2,\"UTF-8\",\"\",\"\",\"\",\"\",0,30,\"a.usc\",60)"),
        QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    // The dialogue file is refused on the script runner's thread.
    QTRY_COMPARE_WITH_TIMEOUT(
        call("GET_SCRIPT_EXEC_RESULT"),
        QStringLiteral("RES_GET_SCRIPT_EXEC_RESULT{-1}{0,\"Invalid Setting Parameter\\r\\n\"}"),
        10000);

    const QString slow = QStringLiteral(
        "EXEC_SCRIPT_SIMULATION(4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,\"slow.sh\",60)");
    QCOMPARE(call(slow), QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    // A second test run is refused, not queued; the first one goes on, as the 1 in the next result
    // shows.
    QCOMPARE(call(slow), QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{-1}{\"Busy Error\"}"));
    QCOMPARE(call("GET_SCRIPT_EXEC_RESULT"),
             QStringLiteral("RES_GET_SCRIPT_EXEC_RESULT{0}{1,\"\"}"));
    QCOMPARE(call("CANCEL"), QStringLiteral("RES_CANCEL{0}"));
    // Compared once, without waiting: when CANCEL replies, the run has already ended, and a
    // cancelled run leaves neither an error status nor a text.
    QCOMPARE(call("GET_SCRIPT_EXEC_RESULT"),
             QStringLiteral("RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}"));

    QCOMPARE(call("EXEC_SCRIPT_SIMULATION(4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,\"ok.sh\",60)"),
             QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    QTRY_COMPARE_WITH_TIMEOUT(call("GET_SCRIPT_EXEC_RESULT"),
                              QStringLiteral("RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}"), 10000);
    // Test runs, whether failed, cancelled or finished, send no notice to the retarder.
    QCOMPARE(retarder.got, QStringList());
}

void TestScriptExecution::shutdownScriptsAreNeverDropped()
{
    // Setting 1 runs at shutdown only, setting 2 on event 2001 only, so order() tells which of the
    // two roads started a script.
    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"down\",4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,"
                         "\"ok.sh\",20,1)"));
    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"event\",4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,"
                         "\"slow.sh\",20,0)"));
    QCOMPARE(call("SET_EVENT_ACTION(2,\"2001\")"), QStringLiteral("RES_SET_EVENT_ACTION{0}"));

    // A console's test run gives way.
    QCOMPARE(call("EXEC_SCRIPT_SIMULATION(4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,\"slow.sh\",60)"),
             QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    // Waits until slow.sh has really begun. Otherwise the shutdown request could displace it
    // before it left its mark in the order.
    QTRY_COMPARE_WITH_TIMEOUT(order(), QStringList{"slow.sh"}, 5000);
    QCOMPARE(call("EXEC_SHUTDOWN_SCRIPT"), QStringLiteral("RES_EXEC_SHUTDOWN_SCRIPT{0}"));
    // ok.sh has to follow within 10 s although slow.sh sleeps for 20, so the test run must have
    // been stopped and not waited out.
    QTRY_COMPARE_WITH_TIMEOUT(order(), (QStringList{"slow.sh", "ok.sh"}), 10000);
    // The queue must be idle before the next part, or the event run could meet a busy queue.
    QTRY_VERIFY_WITH_TIMEOUT(!component->queue().isRunning(), 10000);

    // A running event run takes them next.
    clearOrder();
    QCOMPARE(call("DISTRIBUTE_EVENT(2001,\"\")"), QStringLiteral("RES_DISTORIBUTE_EVENT{0}"));
    QTRY_COMPARE_WITH_TIMEOUT(order(), QStringList{"slow.sh"}, 5000);
    // Accepted with {0} although a run is going, where a test run would get "Busy Error".
    QCOMPARE(call("EXEC_SHUTDOWN_SCRIPT"), QStringLiteral("RES_EXEC_SHUTDOWN_SCRIPT{0}"));
    QVERIFY(component->queue().isRunning());
    // Ends the event run, so the test does not have to sit through slow.sh.
    QCOMPARE(call("CANCEL"), QStringLiteral("RES_CANCEL{0}"));
}

void TestScriptExecution::stopRoad()
{
    // Nothing registered: the notice goes before the reply.
    QCOMPARE(call("DISTRIBUTE_EVENT(1004,\"\")"), QStringLiteral("RES_DISTORIBUTE_EVENT{0}"));
    // Compared without waiting, which proves that the notice was sent before the reply.
    QCOMPARE(retarder.got, QStringList{kNotice});

    store(QStringLiteral("SET_SCRIPT_SETTING(-1,\"bye\",4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,"
                         "\"ok.sh\",20,0)"));
    QCOMPARE(call("SET_EVENT_ACTION(1,\"1004\")"), QStringLiteral("RES_SET_EVENT_ACTION{0}"));
    retarder.got.clear();
    QCOMPARE(call("DISTRIBUTE_EVENT(1004,\"\")"), QStringLiteral("RES_DISTORIBUTE_EVENT{0}"));
    // Now a script is registered for 1004, so the reply comes first and the notice is held back
    // until the run is over.
    QCOMPARE(retarder.got, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(retarder.got, QStringList{kNotice}, 10000);
    // The script had run by the time the notice arrived.
    QCOMPARE(order(), QStringList{"ok.sh"});

    // A cancelled stop-time run still tells the service.
    store(QStringLiteral("SET_SCRIPT_SETTING(1,\"bye\",4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,"
                         "\"slow.sh\",20,0)"));
    retarder.got.clear();
    // The change to slow.sh kept the event list "1004", so the script is started without another
    // SET_EVENT_ACTION.
    QCOMPARE(call("DISTRIBUTE_EVENT(1004,\"\")"), QStringLiteral("RES_DISTORIBUTE_EVENT{0}"));
    QCOMPARE(retarder.got, QStringList());
    QCOMPARE(call("CANCEL"), QStringLiteral("RES_CANCEL{0}"));
    // Again without waiting: CANCEL sends the held notice before it replies.
    QCOMPARE(retarder.got, QStringList{kNotice});

    // Busy with another run: the notice goes at once and that run goes on.
    retarder.got.clear();
    QCOMPARE(call("EXEC_SCRIPT_SIMULATION(4,\"\",0,\"\",\"\",\"\",\"\",\"\",0,30,\"slow.sh\",60)"),
             QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    // The -1 says that the scripts of the event were not started. The notice goes out all the
    // same, so the service is not left waiting for it.
    QCOMPARE(call("DISTRIBUTE_EVENT(1004,\"\")"), QStringLiteral("RES_DISTORIBUTE_EVENT{-1}"));
    QCOMPARE(retarder.got, QStringList{kNotice});
    QVERIFY(component->queue().isRunning());
    QCOMPARE(call("CANCEL"), QStringLiteral("RES_CANCEL{0}"));
    // Still one entry: cancelling the test run must not send a second notice.
    QCOMPARE(retarder.got, QStringList{kNotice});
}

// Runs the tests with a QCoreApplication, which needs no display but still gives the event
// processing that the QTRY checks depend on.
QTEST_GUILESS_MAIN(TestScriptExecution)
#include "tst_scriptexecution.moc"
