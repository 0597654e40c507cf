/*
 * Tests the event log the way its clients use it: commands go over the bus to EventLogComponent,
 * and replies, day files, settings file and messages to other components are compared. Each test
 * starts with a temporary VYX_ROOT, a new bus and five fake neighbours that write into one
 * journal, so the order across receivers can be checked. The tests make the component themselves,
 * because many must plant files or install a writer before its constructor reads the term and
 * trims old days. Tests of slow or failing disks hold or break one disk step, look at the state in
 * between and then let it go on.
 */
#include "AddressBuilder.h"
#include "AgentName.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "DeferredReply.h"
#include "EventLogComponent.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "GatedWrite.h"
#include "IniFileWriter.h"
#include "LogDBWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

Address addressOf(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// Every message any fake receives, in arrival order, as "Receiver:message".
struct BusJournal
{
    QStringList calls;
};

class FakeComponent : public Receivable
{
public:
    FakeComponent(Connector *bus, const std::string &name, BusJournal *journal)
        : bus(bus), address(addressOf(name)), journal(journal)
    {
        bus->connect(address, this);
    }
    ~FakeComponent() override { bus->disconnect(address, this); }
    CommunicationData receive(CommunicationData message) override
    {
        journal->calls << QString::fromStdString(address.getInstanceName() + ":" +
                                                 message.getMessage());
        // The same reply to every message; the tests judge what was sent, not what a neighbour
        // answers.
        return CommunicationData("SUCCESSFUL");
    }

private:
    Connector *bus;
    Address address;
    BusJournal *journal;
};

// The form of times in search commands and stored lines. It is 23 characters long, which
// termTakesEffectOnceOnTheDisk relies on when it cuts the stamp off an entry.
QString stamp(const QDateTime &time)
{
    return time.toString("yyyy-MM-dd hh:mm:ss.zzz");
}

// Time stamps of reply elements vary: "{2016-05-10 08:15:02.120," becomes "{<t>,".
QString withoutTimes(QString reply)
{
    // The opening brace and the closing comma are part of the pattern, so it takes the time at the
    // head of an element and not a bare time within a text.
    static const QRegularExpression element(
        "\\{\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3},");
    return reply.replace(element, "{<t>,");
}

// One file a day, named by month and day: eventlog0510.txt for 10 May.
QString dayFile(const QDate &day)
{
    return QString::fromStdString(CommonDirUtils::instance()->getLogDir()) + "/eventlog" +
           day.toString("MMdd") + ".txt";
}

// The "event log:" warnings issued while it lives.
class WarningCapture
{
public:
    // Keeps the handler it replaces, for the destructor to put back. While a capture lives, other
    // messages are not shown, since handler passes nothing on.
    WarningCapture() { previous = qInstallMessageHandler(&WarningCapture::handler); }
    ~WarningCapture() { qInstallMessageHandler(previous); }
    // Static because Qt takes a plain function as message handler, which has no object to write
    // to. The list outlives the capture, so a test has to clear it after making one.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && message.startsWith("event log:"))
            lines() << message;
    }
    QtMessageHandler previous = nullptr;
};

QString iniFile()
{
    return QString::fromStdString(CommonDirUtils::instance()->getIniDir()) + "/eventlog.ini";
}

} // namespace

class TestEventLogComponent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void distributesInOrder();
    void consoleReadsAreAnsweredLater();
    void termPersistedAtOnce();
    void termTakesEffectOnceOnTheDisk_data();
    void termTakesEffectOnceOnTheDisk();
    void termReadAndClampedAtStart_data();
    void termReadAndClampedAtStart();
    void trimsOldDaysAtStart();
    void unreadableStoredLine();
    void lostEntryReportedButDistributed();
    void outageReportedOncePerOutage_data();
    void outageReportedOncePerOutage();
    void failingWritesOfAnOpenDayFileAreOneOutage();
    void agentNameCut_data();
    void agentNameCut();

private:
    QString ask(const QString &message);
    // As a console's request: the immediate reply, and the one the
    // completion got (empty when none came).
    QString askAsConsole(const QString &message, QString *immediate);
    void writeIni(const QByteArray &content);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    BusJournal journal;
    // Declared last, so that the fakes are destroyed before the journal and the bus they point to.
    std::vector<std::unique_ptr<FakeComponent>> fakes;
};

void TestEventLogComponent::init()
{
    root = std::make_unique<QTemporaryDir>("/tmp/vyxel-XXXXXX");
    QVERIFY(root->isValid());
    // Set before the bus and any component exist, so that the first path they ask for already lies
    // in this test's folder.
    qputenv("VYX_ROOT", root->path().toUtf8());
    bus = std::make_unique<Communication>();
    // One test object serves all slots and rows, so the entries of the one before are still here.
    journal.calls.clear();
    // The first three receive the events, OutputLogController is told of a new term and of a
    // deletion, and RetarderController gets the SET_RETARD requests.
    for (const char *name : {"ShtdnController", "TrayIconController", "ScriptExecutionController",
                             "OutputLogController", "RetarderController"})
        fakes.push_back(std::make_unique<FakeComponent>(bus.get(), name, &journal));
}

void TestEventLogComponent::cleanup()
{
    // The fakes disconnect in their destructors and therefore have to go while the bus is still
    // there. The folder is removed after both.
    fakes.clear();
    bus.reset();
    root.reset();
    qunsetenv("VYX_ROOT");
}

// Without a DeferredReply scope around it, the answer comes within the call. Inside one the
// component may take the completion instead, and the reply returned here is then empty.
QString TestEventLogComponent::ask(const QString &message)
{
    CommunicationData reply;
    if (bus->call(addressOf("Console"), addressOf("EventLogComponent"),
                  CommunicationData(message.toStdString()), &reply) < 0)
        return "bus error";
    return QString::fromStdString(reply.getMessage());
}

// The open scope makes the request a console's. If the component takes the completion, the answer
// comes through it; if not, the immediate reply is the answer. A broken rule comes back as a text
// of its own, so the caller's comparison shows which one it was.
QString TestEventLogComponent::askAsConsole(const QString &message, QString *immediate)
{
    // Shared and captured by copy, because the completion may still run after the wait below has
    // given up and these locals are gone.
    auto answer = std::make_shared<QString>();
    auto answered = std::make_shared<bool>(false);
    auto onMainThread = std::make_shared<bool>(false);
    QThread *const mainThread = QThread::currentThread();
    {
        DeferredReply::Scope scope([=](const std::string &reply) {
            *answer = QString::fromStdString(reply);
            *onMainThread = QThread::currentThread() == mainThread;
            *answered = true;
        });
        *immediate = ask(message);
        // The command was handled on the spot and the completion will not be called, so there is
        // nothing to wait for.
        if (!scope.taken())
            return *immediate;
    }
    // Never within the call: the work is queued to the store's thread.
    if (*answered)
        return "answered within the call";
    // Runs the event loop while it waits, which a completion posted to this thread needs in order
    // to arrive. After 10 s the result is an empty string.
    if (!QTest::qWaitFor([&] { return *answered; }, 10000))
        return QString();
    return *onMainThread ? *answer : "answered off the main thread";
}

void TestEventLogComponent::writeIni(const QByteArray &content)
{
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Commands and replies are paired by position. One component handles a whole row, so a command may
// build on the events, handles and term left by those before it.
void TestEventLogComponent::commands_data()
{
    // In commands: <from>/<to> stand for an hour before and after now. In
    // replies: <agent> for the agent name, <t> for an element's time.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("replies");

    QTest::newRow("quotes, backslashes and line feeds stay quoted on one line")
        << QStringList{"EVENTLOG(1003,\"a \\\"b\\\" c\\\\d\\ne\")", "GET_HEADLINE_EVENTLOG(5)"}
        << QStringList{
               "RES_EVENTLOG{0}",
               "RES_GET_HEADLINE_EVENTLOG{0}{<t>,1003,\"[<agent> a \\\"b\\\" c\\\\d\\ne]\"}"};
    // A count of 0 is valid and gives a successful reply without elements.
    QTest::newRow("head line: newest first, at most count")
        << QStringList{"EVENTLOG(1,\"a\")", "EVENTLOG(2,\"b\")", "EVENTLOG(3,\"c\")",
                       "GET_HEADLINE_EVENTLOG(2)", "GET_HEADLINE_EVENTLOG(0)"}
        << QStringList{"RES_EVENTLOG{0}", "RES_EVENTLOG{0}", "RES_EVENTLOG{0}",
                       "RES_GET_HEADLINE_EVENTLOG{0}{<t>,3,\"[<agent> c]\"}{<t>,2,\"[<agent> b]\"}",
                       "RES_GET_HEADLINE_EVENTLOG{0}"};
    QTest::newRow("head line of an empty log")
        << QStringList{"GET_HEADLINE_EVENTLOG(10)"} << QStringList{"RES_GET_HEADLINE_EVENTLOG{0}"};
    QTest::newRow("a stored-line argument keeps its text without the agent name")
        << QStringList{"EVENTLOG 2016-05-10 08:15:02.120,7,\"plain\"", "GET_HEADLINE_EVENTLOG(1)"}
        << QStringList{"RES_EVENTLOG{0}", "RES_GET_HEADLINE_EVENTLOG{0}{<t>,7,\"plain\"}"};
    // Once 256 is freed it is given out again although 257 is in use, so the lowest free number
    // wins. Ending a handle twice gives -1 the second time. Equal bounds, as in the last command,
    // are a valid search without hits.
    QTest::newRow("handles from 256, freed ones reused")
        << QStringList{"BEGIN_SEARCH_EVENTLOG(<from>,<to>)",
                       "BEGIN_SEARCH_EVENTLOG_ASC(<from>,<to>)",
                       "END_SEARCH_EVENTLOG(256)",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>)",
                       "END_SEARCH_EVENTLOG(256)",
                       "END_SEARCH_EVENTLOG(256)",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<from>)"}
        << QStringList{
               "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{0}", "RES_BEGIN_SEARCH_EVENTLOG_ASC{0}{257}{0}",
               "RES_END_SEARCH_EVENTLOG{0}",           "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{0}",
               "RES_END_SEARCH_EVENTLOG{0}",           "RES_END_SEARCH_EVENTLOG{-1}",
               "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{0}"};
    // Arguments are handle, start and count, with positions from 0 in the order of the search. Of
    // three hits, start 1 and count 5 give the last two, start 3 is past the end and gives none,
    // and start -4 counts as 0. An empty page is still a success; an unknown handle such as 300
    // gives -1.
    QTest::newRow("paging in both directions")
        << QStringList{"EVENTLOG(1,\"a\")",
                       "EVENTLOG(2,\"b\")",
                       "EVENTLOG(3,\"c\")",
                       "BEGIN_SEARCH_EVENTLOG_ASC(<from>,<to>)",
                       "GET_SEARCH_EVENTLOG(256,1,5)",
                       "GET_SEARCH_EVENTLOG(256,3,1)",
                       "GET_SEARCH_EVENTLOG(256,-4,1)",
                       "GET_SEARCH_EVENTLOG(256,0,0)",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>)",
                       "GET_SEARCH_EVENTLOG(257,0,2)",
                       "GET_SEARCH_EVENTLOG(300,0,2)"}
        << QStringList{"RES_EVENTLOG{0}",
                       "RES_EVENTLOG{0}",
                       "RES_EVENTLOG{0}",
                       "RES_BEGIN_SEARCH_EVENTLOG_ASC{0}{256}{3}",
                       "RES_GET_SEARCH_EVENTLOG{0}{<t>,2,\"[<agent> b]\"}{<t>,3,\"[<agent> c]\"}",
                       "RES_GET_SEARCH_EVENTLOG{0}",
                       "RES_GET_SEARCH_EVENTLOG{0}{<t>,1,\"[<agent> a]\"}",
                       "RES_GET_SEARCH_EVENTLOG{0}",
                       "RES_BEGIN_SEARCH_EVENTLOG{0}{257}{3}",
                       "RES_GET_SEARCH_EVENTLOG{0}{<t>,3,\"[<agent> c]\"}{<t>,2,\"[<agent> b]\"}",
                       "RES_GET_SEARCH_EVENTLOG{-1}"};
    // With ids listed, the reply holds one number for each of them instead of a total: 1003 has 2
    // hits, 9999 has 0, and 1003 listed again has 2 once more. The page still returns the two
    // records once.
    QTest::newRow("id filter counts each listed id, records kept once")
        << QStringList{"EVENTLOG(1003,\"a\")", "EVENTLOG(1004,\"b\")", "EVENTLOG(1003,\"c\")",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>,1003,9999,1003)",
                       "GET_SEARCH_EVENTLOG(256,0,10)"}
        << QStringList{
               "RES_EVENTLOG{0}", "RES_EVENTLOG{0}", "RES_EVENTLOG{0}",
               "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{2}{0}{2}",
               "RES_GET_SEARCH_EVENTLOG{0}{<t>,1003,\"[<agent> c]\"}{<t>,1003,\"[<agent> a]\"}"};
    // 256 is the descending search and can be given out again right after the release, while the
    // ascending 257 still pages.
    QTest::newRow("init releases descending searches only")
        << QStringList{"EVENTLOG(1,\"a\")",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>)",
                       "BEGIN_SEARCH_EVENTLOG_ASC(<from>,<to>)",
                       "INIT_SEARCH_EVENTLOG",
                       "GET_SEARCH_EVENTLOG(256,0,1)",
                       "GET_SEARCH_EVENTLOG(257,0,1)",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>)"}
        << QStringList{"RES_EVENTLOG{0}",
                       "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{1}",
                       "RES_BEGIN_SEARCH_EVENTLOG_ASC{0}{257}{1}",
                       "RES_INIT_SEARCH_EVENTLOG{0}",
                       "RES_GET_SEARCH_EVENTLOG{-1}",
                       "RES_GET_SEARCH_EVENTLOG{0}{<t>,1,\"[<agent> a]\"}",
                       "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{1}"};
    // Event 1018 is the log's own record of a changed term, with the new value as its text. There
    // is one at the end, for the 4: the refused values changed neither the term nor the log.
    QTest::newRow("term set, refused outside 1 to 15, default")
        << QStringList{"SET_EVENTLOG_TERM(4)",      "GET_EVENTLOG_TERM",
                       "SET_EVENTLOG_TERM(0)",      "SET_EVENTLOG_TERM(16)",
                       "SET_EVENTLOG_TERM(-1)",     "GET_EVENTLOG_TERM",
                       "GET_EVENTLOG_DEFAULT_TERM", "GET_HEADLINE_EVENTLOG(5)"}
        << QStringList{"RES_SET_EVENTLOG_TERM{0}",
                       "RES_GET_EVENTLOG_TERM{0}{4}",
                       "RES_SET_EVENTLOG_TERM{-1}",
                       "RES_SET_EVENTLOG_TERM{-1}",
                       "RES_SET_EVENTLOG_TERM{-1}",
                       "RES_GET_EVENTLOG_TERM{0}{4}",
                       "RES_GET_EVENTLOG_DEFAULT_TERM{0}{15}",
                       "RES_GET_HEADLINE_EVENTLOG{0}{<t>,1018,\"[<agent> 4]\"}"};
    QTest::newRow("the same term again records no change event")
        << QStringList{"SET_EVENTLOG_TERM(15)", "GET_HEADLINE_EVENTLOG(5)"}
        << QStringList{"RES_SET_EVENTLOG_TERM{0}", "RES_GET_HEADLINE_EVENTLOG{0}"};
    // One letter is one byte here, so the length of the string is the length in bytes. The limit
    // is inclusive: exactly MAX_TEXT_BYTES are taken, one more makes the command unparsable.
    const QString longest(int(EventLogElement::MAX_TEXT_BYTES), 'x');
    QTest::newRow("text length limit")
        << QStringList{"EVENTLOG(1,\"" + longest + "\")", "EVENTLOG(1,\"" + longest + "x\")"}
        << QStringList{"RES_EVENTLOG{0}", "PARSE_ERROR"};
    // A well-formed but unknown name gives UNKNOWN_COMMAND, and as case counts, eventlog is such a
    // name. An empty message, a leading digit and wrong arguments give PARSE_ERROR. The last
    // command shows that none of them stored an event.
    QTest::newRow("malformed and unknown commands")
        << QStringList{"",
                       "9EVENTLOG(1,\"a\")",
                       "EVENTLOG(1003)",
                       "EVENTLOG(1003,a)",
                       "GET_HEADLINE_EVENTLOG",
                       "BEGIN_SEARCH_EVENTLOG(<from>,<to>,x)",
                       "BEGIN_SEARCH_EVENTLOG(<from>)",
                       "GET_SEARCH_EVENTLOG(256,0)",
                       "END_SEARCH_EVENTLOG()",
                       "SET_EVENTLOG_TERM(four)",
                       "eventlog(1,\"a\")",
                       "NO_SUCH_COMMAND",
                       "GET_HEADLINE_EVENTLOG(5)"}
        << QStringList{"PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "PARSE_ERROR",
                       "UNKNOWN_COMMAND",
                       "UNKNOWN_COMMAND",
                       "RES_GET_HEADLINE_EVENTLOG{0}"};
}

void TestEventLogComponent::commands()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, replies);
    // Read once for the whole row, so that <from> and <to> mean the same two instants in each
    // command. An hour on either side holds whatever the row logs.
    const QDateTime now = QDateTime::currentDateTime();
    const QString agent = QString::fromStdString(localAgentName());

    // init runs before each row too, so the log starts empty and its handles at 256.
    EventLogComponent log(bus.get());
    for (int i = 0; i < commands.size(); ++i) {
        QString command = commands[i];
        command.replace("<from>", stamp(now.addSecs(-3600)))
            .replace("<to>", stamp(now.addSecs(3600)));
        QString expected = replies[i];
        expected.replace("<agent>", agent);
        QCOMPARE(withoutTimes(ask(command)), expected);
    }
}

void TestEventLogComponent::distributesInOrder()
{
    const QString agent = QString::fromStdString(localAgentName());
    EventLogComponent log(bus.get());
    // Sent by the constructor. The same request goes out again when UPDATE_EVENTLOG is handled
    // below, so each update arranges for the next one.
    QCOMPARE(journal.calls,
             QStringList{
                 "RetarderController:SET_RETARD(EventLogComponent,86400000,\"UPDATE_EVENTLOG\")"});
    journal.calls.clear();

    QCOMPARE(ask("EVENTLOG(1003,\"\")"), QString("RES_EVENTLOG{0}"));
    // The blank after the agent name stays even when the text is empty.
    const QString event = "DISTRIBUTE_EVENT(1003,\"[" + agent + " ]\")";
    QCOMPARE(journal.calls, (QStringList{"ShtdnController:" + event, "TrayIconController:" + event,
                                         "ScriptExecutionController:" + event}));

    QFile today(dayFile(QDate::currentDate()));
    QVERIFY(today.open(QIODevice::ReadOnly));
    const QByteArray content = today.readAll();
    // The line is complete on the disk as soon as the command is answered, because no writer
    // thread is installed in this test.
    QCOMPARE(content.count('\n'), 1);
    QVERIFY(content.endsWith(",1003,\"[" + agent.toUtf8() + " ]\"\n"));

    journal.calls.clear();
    QCOMPARE(ask("SET_EVENTLOG_TERM(3)"), QString("RES_SET_EVENTLOG_TERM{0}"));
    const QString termEvent = "DISTRIBUTE_EVENT(1018,\"[" + agent + " 3]\")";
    // OutputLogController learns the new term before the event about it is distributed.
    QCOMPARE(
        journal.calls,
        (QStringList{"OutputLogController:NOTIFY_EVENTLOG_TERM(3)", "ShtdnController:" + termEvent,
                     "TrayIconController:" + termEvent, "ScriptExecutionController:" + termEvent}));

    journal.calls.clear();
    QCOMPARE(ask("UPDATE_EVENTLOG"), QString("RES_UPDATE_EVENTLOG{0}"));
    // Deleting everything is told to OutputLogController but logs no event of its own; the head
    // line would otherwise not be empty at the end.
    QCOMPARE(ask("DELETE_ALL_EVENTLOG"), QString("RES_DELETE_ALL_EVENTLOG{0}"));
    QCOMPARE(journal.calls,
             (QStringList{
                 "RetarderController:SET_RETARD(EventLogComponent,86400000,\"UPDATE_EVENTLOG\")",
                 "OutputLogController:NOTIFY_DELETE_ALL_EVENTLOG()"}));
    // exists looks the path up anew, so it notices the removal although this object opened the
    // file earlier.
    QVERIFY(!today.exists());
    QCOMPARE(ask("GET_HEADLINE_EVENTLOG(5)"), QString("RES_GET_HEADLINE_EVENTLOG{0}"));
}

// A console's reads and deletion go to the store's thread: the bus call
// returns at once, and the console's completion gets on the main thread what
// the synchronous call would have answered; the deletion is told on after it.
void TestEventLogComponent::consoleReadsAreAnsweredLater()
{
    const QString agent = QString::fromStdString(localAgentName());
    EventLogComponent log(bus.get());
    // Asked without a scope, so both events are stored before the first read is queued.
    for (const char *event : {"EVENTLOG(1003,\"\")", "EVENTLOG(2001,\"\")"})
        QCOMPARE(ask(event), QString("RES_EVENTLOG{0}"));
    const QDateTime now = QDateTime::currentDateTime();
    // The closing parenthesis is left out on purpose, so that a step can add an id filter before
    // it.
    const QString range = "(" + stamp(now.addSecs(-3600)) + "," + stamp(now.addSecs(3600));
    const QString first = "{<t>,1003,\"[" + agent + " ]\"}";
    const QString second = "{<t>,2001,\"[" + agent + " ]\"}";
    // The steps build on each other. The second and third open handles 256 and 257, which the
    // later ones page through; INIT releases 256 because it is descending, and 257 has to be ended
    // by name. The last step shows that a parse error in such a command also comes through the
    // completion.
    const QList<QPair<QString, QString>> steps = {
        {"GET_HEADLINE_EVENTLOG(5)", "RES_GET_HEADLINE_EVENTLOG{0}" + second + first},
        {"BEGIN_SEARCH_EVENTLOG" + range + ")", "RES_BEGIN_SEARCH_EVENTLOG{0}{256}{2}"},
        {"BEGIN_SEARCH_EVENTLOG_ASC" + range + ",2001)",
         "RES_BEGIN_SEARCH_EVENTLOG_ASC{0}{257}{1}"},
        {"GET_SEARCH_EVENTLOG(256,0,10)", "RES_GET_SEARCH_EVENTLOG{0}" + second + first},
        {"GET_SEARCH_EVENTLOG(257,0,10)", "RES_GET_SEARCH_EVENTLOG{0}" + second},
        {"INIT_SEARCH_EVENTLOG", "RES_INIT_SEARCH_EVENTLOG{0}"},
        {"GET_SEARCH_EVENTLOG(256,0,10)", "RES_GET_SEARCH_EVENTLOG{-1}"},
        {"END_SEARCH_EVENTLOG(257)", "RES_END_SEARCH_EVENTLOG{0}"},
        {"BEGIN_SEARCH_EVENTLOG(x)", "PARSE_ERROR"},
    };
    for (const auto &step : steps) {
        QString immediate;
        QCOMPARE(withoutTimes(askAsConsole(step.first, &immediate)), step.second);
        // An empty immediate reply proves that the component took the completion and did not
        // answer twice.
        QCOMPARE(immediate, QString());
    }

    journal.calls.clear();
    QString immediate;
    QCOMPARE(askAsConsole("DELETE_ALL_EVENTLOG", &immediate),
             QString("RES_DELETE_ALL_EVENTLOG{0}"));
    // The one message is the notice itself: a deletion asked for by a console distributes no event
    // either.
    QCOMPARE(journal.calls, QStringList{"OutputLogController:NOTIFY_DELETE_ALL_EVENTLOG()"});
    QVERIFY(!QFile::exists(dayFile(QDate::currentDate())));
    // The rest stays on the caller's thread and is answered within the call.
    QCOMPARE(askAsConsole("GET_EVENTLOG_TERM", &immediate),
             QString("RES_GET_EVENTLOG_TERM{0}{15}"));
    // Both texts are equal because the completion was not taken and askAsConsole returned the
    // immediate reply.
    QCOMPARE(immediate, QString("RES_GET_EVENTLOG_TERM{0}{15}"));
}

void TestEventLogComponent::termPersistedAtOnce()
{
    {
        EventLogComponent log(bus.get());
        QCOMPARE(ask("SET_EVENTLOG_TERM(6)"), QString("RES_SET_EVENTLOG_TERM{0}"));
        // Already on disk while the component lives: a killed agent keeps it.
        QFile ini(iniFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray content = ini.readAll();
        QVERIFY2(content.contains("[EVENTLOG]") && content.contains("VERSION=1.0.0") &&
                     content.contains("TERM=6"),
                 content.constData());
        QCOMPARE(ask("SET_EVENTLOG_TERM(20)"), QString("RES_SET_EVENTLOG_TERM{-1}"));
    }
    // The first component is gone, so the 6 can only come from the file. The refused 20 has not
    // replaced it.
    EventLogComponent again(bus.get());
    QCOMPARE(again.getTerm(), 6);
}

void TestEventLogComponent::termTakesEffectOnceOnTheDisk_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("save refused") << true;
    QTest::newRow("saved") << false;
}

// While its save waits for the disk the new term is not in force: nothing is
// trimmed, told or logged. A save the disk refused leaves the previous term
// in force; one that ends well trims with the new term and logs the change
// with the time it was asked for.
void TestEventLogComponent::termTakesEffectOnceOnTheDisk()
{
    QFETCH(bool, refused);
    // With the writer installed, a save runs apart from the command and the reply comes before the
    // term is on the disk. Without it, as in termPersistedAtOnce, the file is written when the
    // reply arrives.
    IniFileWriter writer;
    writer.install();
    EventLogComponent log(bus.get());
    QCOMPARE(ask("SET_EVENTLOG_TERM(6)"), QString("RES_SET_EVENTLOG_TERM{0}"));
    // The reply only says that the term was accepted, so the test waits until it is in force
    // before it goes on.
    QTRY_COMPARE_WITH_TIMEOUT(log.getTerm(), 6, 10000);
    // Kept by 6 weeks, not by 2.
    const QString old = dayFile(QDate::currentDate().addDays(-20));
    // 20 days lie within 6 weeks (42 days) but beyond 2 weeks (14 days), so the file's presence
    // tells which term was used for trimming. The temporary object creates it empty and closes it
    // at once.
    QVERIFY(QFile(old).open(QIODevice::WriteOnly));
    journal.calls.clear();

    // Listens before the command is sent, so the end of the save cannot be missed. The save of the
    // 6 may add an entry of its own if its signal comes late.
    QSignalSpy ended(&writer, &IniFileWriter::ended);
    // Closed before the command, so that the save stops at its flush and the state in between can
    // be looked at.
    GatedFsync::close();
    // Here the flush goes through, but the rename meant to bring the new eventlog.ini into place
    // fails, so the old file stays.
    if (refused)
        FaultyRename::armFor(FaultyRename::Fault::Fail, "eventlog.ini");
    // Read before the command: the wait below is for one arrival more than this, and earlier
    // flushes do not count.
    const int flushes = GatedFsync::arrivals();
    // asked and answered enclose the moment of the command, against which the time of the logged
    // change is compared at the end.
    const QDateTime asked = QDateTime::currentDateTime();
    QCOMPARE(ask("SET_EVENTLOG_TERM(2)"), QString("RES_SET_EVENTLOG_TERM{0}"));
    const QDateTime answered = QDateTime::currentDateTime();
    QCOMPARE(ask("GET_EVENTLOG_TERM"), QString("RES_GET_EVENTLOG_TERM{0}{6}"));
    // The two findings are stored now and checked after the gate is open. A failing QVERIFY leaves
    // the function at once, and would leave the save waiting at a closed gate.
    const bool held = GatedFsync::waitForArrivals(flushes + 1, 10000);
    // Handles what is already queued to this thread, so that a term put in force too early would
    // show in notYet.
    QCoreApplication::processEvents();
    const bool notYet = log.getTerm() == 6 && QFile::exists(old) && journal.calls.isEmpty();
    GatedFsync::open();
    QVERIFY(held);
    QVERIFY2(notYet, qPrintable(journal.calls.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 10000);
    // Lets what the end of the save has queued to this thread run before the result is judged.
    QCoreApplication::processEvents();
    // Switched off before the checks, since a failing one returns early and the fault would last
    // into the next row.
    FaultyRename::arm(FaultyRename::Fault::None);

    QCOMPARE(log.getTerm(), refused ? 6 : 2);
    QCOMPARE(QFile::exists(old), refused);
    QCOMPARE(journal.calls.filter("NOTIFY_EVENTLOG_TERM"),
             refused ? QStringList() : QStringList{"OutputLogController:NOTIFY_EVENTLOG_TERM(2)"});
    QFile ini(iniFile());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    QVERIFY2(content.contains(refused ? "TERM=6" : "TERM=2"), content.constData());
    QFile today(dayFile(QDate::currentDate()));
    QVERIFY(today.open(QIODevice::ReadOnly));
    QStringList changes;
    // Picks the change to 2 alone: the entry for the earlier change to 6 has the same id but ends
    // in 6.
    for (const QByteArray &line : today.readAll().split('\n')) {
        if (line.contains(",1018,") && line.endsWith(" 2]\""))
            changes << QString::fromUtf8(line);
    }
    QCOMPARE(changes.size(), refused ? 0 : 1);
    if (!refused) {
        // The entry must carry the time of the command, not of the finished save. A save held at
        // the gate and logged with its end would lie after answered.
        const QDateTime at =
            QDateTime::fromString(changes.first().left(23), "yyyy-MM-dd hh:mm:ss.zzz");
        QVERIFY2(at >= asked.addMSecs(-1) && at <= answered, qPrintable(changes.first()));
    }
}

void TestEventLogComponent::termReadAndClampedAtStart_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<int>("term");
    QTest::addColumn<QByteArray>("savedTerm");
    QTest::addColumn<bool>("logged"); // the term used, as a change

    QTest::newRow("no file: default, file written at the end")
        << QByteArray() << 15 << QByteArray("TERM=15") << false;
    QTest::newRow("stored term") << QByteArray("[EVENTLOG]\nVERSION=1.0.0\nTERM=3\n") << 3
                                 << QByteArray("TERM=3") << false;
    // Numbers outside 1 to 15 move to the nearer end, 99 to 15 and 0 to 1, and are logged as a
    // change. Text that is no number falls back to the default of 15 and logs nothing.
    QTest::newRow("too long: clamped")
        << QByteArray("[EVENTLOG]\nTERM=99\n") << 15 << QByteArray("TERM=15") << true;
    QTest::newRow("zero: clamped")
        << QByteArray("[EVENTLOG]\nTERM=0\n") << 1 << QByteArray("TERM=1") << true;
    QTest::newRow("not a number: default")
        << QByteArray("[EVENTLOG]\nTERM=many\n") << 15 << QByteArray("TERM=15") << false;
}

void TestEventLogComponent::termReadAndClampedAtStart()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, term);
    QFETCH(QByteArray, savedTerm);
    QFETCH(bool, logged);
    if (!ini.isEmpty())
        writeIni(ini);
    {
        EventLogComponent log(bus.get());
        QCOMPARE(log.getTerm(), term);
        const QString agent = QString::fromStdString(localAgentName());
        const QString change =
            "DISTRIBUTE_EVENT(1018,\"[" + agent + " " + QString::number(term) + "]\")";
        // An event goes to three receivers, so one logged change makes three journal entries.
        QCOMPARE(journal.calls.filter(change).size(), logged ? 3 : 0);
        // Logged before the store was trimmed with it.
        if (logged)
            QVERIFY(journal.calls.indexOf("ShtdnController:" + change) <
                    journal.calls.indexOf(QRegularExpression("RetarderController:.*")));
        // The term in force submitted as the console shows it saves nothing
        // and logs no change, whatever the file holds or lacks.
        const int calls = journal.calls.size();
        QCOMPARE(ask(QStringLiteral("SET_EVENTLOG_TERM(%1)").arg(term)),
                 QString("RES_SET_EVENTLOG_TERM{0}"));
        // Still byte for byte what the test wrote, or still missing: a clamped term is not saved
        // at the start, and setting the same term again saves nothing.
        QFile kept(iniFile());
        QCOMPARE(kept.exists(), !ini.isEmpty());
        if (kept.open(QIODevice::ReadOnly))
            QCOMPARE(kept.readAll(), ini);
        QCOMPARE(journal.calls.mid(calls).filter("1018"), QStringList());
    }
    // Now the destructor has run and saved the term in use, with the version added, even where
    // there was no file or an unusable value.
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.contains("VERSION=1.0.0") && content.contains(savedTerm), content.constData());
}

void TestEventLogComponent::trimsOldDaysAtStart()
{
    // A term of 1 week keeps today and the 8 days before it.
    writeIni("[EVENTLOG]\nTERM=1\n");
    const QDate today = QDate::currentDate();
    // 8 and 9 lie on the two sides of the limit. 30 shows that the trimming does not stop at the
    // first expired day.
    for (int back : {8, 9, 30}) {
        QFile file(dayFile(today.addDays(-back)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    EventLogComponent log(bus.get());
    QVERIFY(QFile::exists(dayFile(today.addDays(-8))));
    QVERIFY(!QFile::exists(dayFile(today.addDays(-9))));
    QVERIFY(!QFile::exists(dayFile(today.addDays(-30))));
}

void TestEventLogComponent::unreadableStoredLine()
{
    const QDateTime now = QDateTime::currentDateTime();
    {
        QFile file(dayFile(now.date()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The time is readable and lies inside the range searched below, but what follows it is no
        // id and text. A read that meets such a line fails as a whole with -1 and does not skip
        // it.
        file.write(stamp(now.addSecs(-1)).toUtf8() + ",not an event\n");
    }
    EventLogComponent log(bus.get());
    QCOMPARE(ask("GET_HEADLINE_EVENTLOG(5)"), QString("RES_GET_HEADLINE_EVENTLOG{-1}"));
    const QString range = "(" + stamp(now.addSecs(-3600)) + "," + stamp(now.addSecs(3600)) + ")";
    QCOMPARE(ask("BEGIN_SEARCH_EVENTLOG" + range), QString("RES_BEGIN_SEARCH_EVENTLOG{-1}"));
    // 256 is the handle a successful search would have got; the search from an hour ahead, which
    // does not meet the bad line, then gets it.
    QCOMPARE(ask("GET_SEARCH_EVENTLOG(256,0,1)"), QString("RES_GET_SEARCH_EVENTLOG{-1}"));
    // The failed search left no handle behind.
    QCOMPARE(ask("BEGIN_SEARCH_EVENTLOG(" + stamp(now.addSecs(3600)) + "," +
                 stamp(now.addSecs(7200)) + ")"),
             QString("RES_BEGIN_SEARCH_EVENTLOG{0}{256}{0}"));
}

void TestEventLogComponent::lostEntryReportedButDistributed()
{
    // A directory where today's file belongs: the entry cannot be written.
    QVERIFY(QDir().mkpath(dayFile(QDate::currentDate())));
    EventLogComponent log(bus.get());
    journal.calls.clear();
    // The caller learns of the loss through -1, yet the three receivers are told of the event as
    // usual.
    QCOMPARE(ask("EVENTLOG(1001,\"power failure\")"), QString("RES_EVENTLOG{-1}"));
    QCOMPARE(journal.calls.size(), 3);
    QVERIFY(journal.calls.first().startsWith("ShtdnController:DISTRIBUTE_EVENT(1001,"));
}

void TestEventLogComponent::outageReportedOncePerOutage_data()
{
    // Ways to make the log unwritable that hold for root too.
    QTest::addColumn<bool>("folderAsFile"); // else a directory takes today's file's place
    QTest::newRow("day file is a directory") << false;
    QTest::newRow("log folder is a file") << true;
}

// While the log cannot be written the events are lost, the agent says so
// once in its diagnostic log and goes on; once the log is written again it
// says so with the number lost, and a later outage is reported again.
void TestEventLogComponent::outageReportedOncePerOutage()
{
    QFETCH(bool, folderAsFile);

    const QString logDir = QString::fromStdString(CommonDirUtils::instance()->getLogDir());
    const QString day = dayFile(QDate::currentDate());
    QVERIFY(QDir().mkpath(logDir));
    // Moves the real file or folder aside as .away and puts the wrong kind of thing in its place.
    // restore brings the original back, so the entries written before the outage can be counted at
    // the end.
    auto obstruct = [&]() {
        if (folderAsFile) {
            QVERIFY(QDir().rename(logDir, logDir + ".away"));
            QFile file(logDir);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::rename(day, day + ".away"));
            QVERIFY(QDir().mkdir(day));
        }
    };
    auto restore = [&]() {
        if (folderAsFile) {
            QVERIFY(QFile::remove(logDir));
            QVERIFY(QDir().rename(logDir + ".away", logDir));
        } else {
            QVERIFY(QDir().rmdir(day));
            QVERIFY(QFile::rename(day + ".away", day));
        }
    };

    EventLogComponent log(bus.get());
    WarningCapture capture;
    // The list is static and may still hold the warnings of the row before.
    WarningCapture::lines().clear();
    // Shows that the log is writable, and creates the day file that obstruct needs for its rename.
    QCOMPARE(ask("EVENTLOG(1001,\"before\")"), QString("RES_EVENTLOG{0}"));

    obstruct();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ask("EVENTLOG(1002,\"lost\")"), QString("RES_EVENTLOG{-1}"));
    QCOMPARE(WarningCapture::lines().size(), 1);
    QVERIFY(WarningCapture::lines().at(0).contains("cannot be written in " + logDir));

    restore();
    QCOMPARE(ask("EVENTLOG(1001,\"after\")"), QString("RES_EVENTLOG{0}"));
    QCOMPARE(ask("EVENTLOG(1001,\"after again\")"), QString("RES_EVENTLOG{0}"));
    // Two entries were written after the outage, but the recovery is announced with the first of
    // them only.
    QCOMPARE(WarningCapture::lines().size(), 2);
    QCOMPARE(WarningCapture::lines().at(1),
             QString("event log: events are written again; 3 were lost"));

    // A second outage after a recovery counts as new and is warned of again, although the
    // component is the same.
    obstruct();
    QCOMPARE(ask("EVENTLOG(1002,\"lost\")"), QString("RES_EVENTLOG{-1}"));
    QCOMPARE(WarningCapture::lines().size(), 3);
    restore();

    QFile file(day);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Nothing was logged after the second restore, so that outage has left no notice yet. The four
    // lines are before, the notice with id 3027, after, and after again.
    const QByteArray written = file.readAll();
    // The first outage is in the log too, as an event of its own with the next entry.
    QCOMPARE(written.count('\n'), 4);
    QVERIFY(!written.contains("lost"));
    QVERIFY2(written.contains(",3027,\"3 entries could not be written since "),
             written.constData());
    // The notice goes in ahead of the entry that found the log writable, so the gap is marked
    // where it occurred.
    QVERIFY(written.indexOf("3027") < written.indexOf("after"));
}

// With the log writer's thread, as in the agent: 40 events while every write
// of the day file fails with EIO (the file still opens), then a good one.
// One outage: one warning when it begins, one "written again" with the 40
// once a write succeeded, and one notice of the 40 in the log.
void TestEventLogComponent::failingWritesOfAnOpenDayFileAreOneOutage()
{
    constexpr int kLost = 40;
    // Installed before the component is made and declared before it, so it also outlives it.
    LogDBWriter writer;
    writer.install();
    const QString day = dayFile(QDate::currentDate());
    EventLogComponent log(bus.get());
    WarningCapture capture;
    WarningCapture::lines().clear();
    QCOMPARE(ask("EVENTLOG(1001,\"before\")"), QString("RES_EVENTLOG{0}"));
    // Waits for the queued entry to be written, because the fault set next is meant for a day file
    // that already exists.
    writer.drain();
    QVERIFY(QFile::exists(day));

    GatedWrite::fail(QFile::encodeName(day));
    // Ends the fault if a failing check leaves the function early. The writer's address serves
    // only as a pointer that is not null, as unique_ptr calls its deleter for no other; nothing is
    // deleted. On the normal path this heals a second time.
    const std::unique_ptr<void, void (*)(void *)> healed(&writer,
                                                         [](void *) { GatedWrite::heal(); });
    for (int i = 0; i < kLost; ++i) {
        (void)ask(QString("EVENTLOG(1002,\"lost %1\")").arg(i));
        writer.drain(); // each change on its own, as a console's come
    }
    // Looked at while writes still fail, after 40 separate losses: a warning for each would make
    // 40 lines.
    QVERIFY2(WarningCapture::lines().size() == 1 &&
                 WarningCapture::lines().at(0).contains("events cannot be written in"),
             qPrintable(WarningCapture::lines().join('\n')));
    GatedWrite::heal();
    QCOMPARE(ask("EVENTLOG(1001,\"after\")"), QString("RES_EVENTLOG{0}"));
    writer.drain();
    // The component can announce the recovery only once the write has succeeded, hence the drain
    // before this check.
    QCOMPARE(WarningCapture::lines().size(), 2);
    QCOMPARE(WarningCapture::lines().at(1),
             QString("event log: events are written again; %1 were lost").arg(kLost));

    QFile file(day);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The blank in "lost " matches the event texts, which run from lost 0 to lost 39. One notice
    // has to carry the full count, not one for each drained change.
    QVERIFY2(
        !written.contains("lost ") && written.count(",3027,") == 1 &&
            written.contains(QByteArray::number(kLost) + " entries could not be written since"),
        written.constData());
    QVERIFY(written.indexOf("3027") < written.indexOf("after"));
}

void TestEventLogComponent::agentNameCut_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    // The limit counts bytes of UTF-8 and never splits a character. 17 letters are cut to 15. Five
    // of the 3-byte characters make exactly 15, and a sixth would make 18. 14 letters with a
    // 2-byte character make 16, so that character is dropped whole and 14 bytes remain.
    QTest::newRow("short") << "host"
                           << "host";
    QTest::newRow("17 letters") << "abcdefghijklmnopq"
                                << "abcdefghijklmno";
    QTest::newRow("six 3-byte characters") << "停電停電停電"
                                           << "停電停電停";
    QTest::newRow("14 letters and a 2-byte character") << "abcdefghijklmné"
                                                       << "abcdefghijklmn";
}

void TestEventLogComponent::agentNameCut()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(convToStrLength(host.toStdString(), AGENT_NAME_MAX_BYTES)),
             name);
}

// Runs the tests with a QCoreApplication and no GUI; its event loop brings the completions and
// signals the tests wait for.
QTEST_GUILESS_MAIN(TestEventLogComponent)
#include "tst_eventlogcomponent.moc"
