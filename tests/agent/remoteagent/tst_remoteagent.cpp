// The remote-agent component on a bus of stand-ins: the retarder only
// records what it is asked to deliver, and the test delivers it (so time is
// the test's), the console server and the UPS controller give the own
// record's parts. Discovery runs on loopback: the agent speaks from
// 127.0.0.2, broadcasts to 127.255.255.255 and serves TLS on a free port.

#include "AgentName.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "FaultyRename.h"
#include "IniFileWriter.h"
#include "MessageGrammar.h"
#include "RemoteAgent.h"
#include "RemoteAgentParams.h"
#include "RemoteAgentRecordUIConverter.h"
#include "RemoteAgentTlsFixture.h"
#include "ReservedPort.h"
#include "SharedConstants.h"

#include "../core/BusTestComponents.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Set by the receiver thread's warning about a port it could not bind.
std::atomic<bool> g_bindFailed{false};
QtMessageHandler g_previousHandler = nullptr;

void noteBindFailure(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains("could not be bound"))
        g_bindFailed.store(true);
    g_previousHandler(type, context, text);
}

// Whether a socket of this machine in one of the kernel's tables is bound to
// the port (and, for TCP, listens on it). Read from the tables rather than
// found out by binding the port, which would hold it for a moment and make
// the agent's own bind fail.
bool portInTable(std::initializer_list<const char *> tables, quint16 port,
                 const QByteArray &state = {})
{
    const QString suffix = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char *table : tables) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() > 3 && QString::fromLatin1(fields.at(1)).endsWith(suffix) &&
                (state.isEmpty() || fields.at(3) == state))
                return true;
        }
    }
    return false;
}

bool udpPortHeld(quint16 port)
{
    return portInTable({"/proc/net/udp", "/proc/net/udp6"}, port);
}

bool tcpPortListening(quint16 port)
{
    static const QByteArray listening("0A"); // TCP_LISTEN in the kernel's table
    return portInTable({"/proc/net/tcp", "/proc/net/tcp6"}, port, listening);
}

// The newest lines of the remote-agent log, for a failure's message: they
// say where a registration or a search stopped.
QString remoteAgentLog()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QDir logDir(QString::fromStdString(dirs->getLogDir()));
    QStringList lines;
    for (const QString &name : logDir.entryList({"RemoteAgent*"}, QDir::Files, QDir::Name)) {
        QFile file(logDir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines << QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return "remote-agent log:\n" + lines.mid(qMax(0, lines.size() - 40)).join('\n');
}

const QString kSelf = QStringLiteral("127.0.0.2");
// How long the agent's client waits for a server's handshake.
constexpr int kClientHandshakeMs = 10000;

// "SET_RETARD(RemoteAgentController,delay,"command")": the command as it
// will be delivered, and the delay; empty for another text.
QPair<QString, int> retarded(const QString &request)
{
    static const QRegularExpression form(
        R"re(^SET_RETARD\(RemoteAgentController,(\d+),"(.*)"\)$)re");
    const QRegularExpressionMatch match = form.match(request);
    if (!match.hasMatch())
        return {};
    QString command = match.captured(2);
    command.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return {command, match.captured(1).toInt()};
}

} // namespace

class TestRemoteAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void periodicChains();
    void aloneBecomesBrowseMasterAndRegistersWithItself();
    void levels();
    void searchesWaitOffTheMainThread();
    void failedSaveIsReported();
    void levelWhoseQueuedSaveFailsIsPutBack();
    void failedBindIsRetriedAtTheNextTick();

private:
    QString ask(const std::string &from, const QString &message);
    // A search as the agent-search server asks for it, with the reply that
    // comes back later for a search that started.
    QString search(const QString &address, const QString &caller = QStringLiteral("c"));
    // Delivers a command as the retarder does.
    QString deliver(const QString &command) { return ask("RetarderController", command); }
    // The commands asked of the retarder since the last call.
    QStringList takeRetarded();
    QString ownRecord() const;
    QByteArray iniText() const;
    QString iniPath() const;

    QTemporaryDir m_root{"/tmp/vyxXXXXXX"};
    RemoteAgentTlsFixture m_pki;
    quint16 m_tcpPort = 0;
    quint16 m_udpPort = 0;
    Communication m_bus;
    std::unique_ptr<RecordingComponent> m_retarder;
    std::unique_ptr<RecordingComponent> m_uiServer;
    std::unique_ptr<RecordingComponent> m_ups;
    std::unique_ptr<RemoteAgent> m_agent;
};

void TestRemoteAgent::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toUtf8());
    QVERIFY(QDir().mkpath(m_root.filePath("pki")));
    QVERIFY(m_pki.create(m_root.filePath("pki")));
    // Every case binds and frees these ports again.
    m_tcpPort = ReservedPort::take();
    m_udpPort = ReservedPort::take();
    QVERIFY(m_tcpPort != 0 && m_udpPort != 0);
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(iniText());
    ini.close();
    QCOMPARE(RemoteAgentParams::getInstance().getUDPPort(), m_udpPort);
}

QString TestRemoteAgent::iniPath() const
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getIniDir(), "RemoteAgent.ini"));
}

QByteArray TestRemoteAgent::iniText() const
{
    return QStringLiteral("[RemoteAgentSetting]\nTCP_PORT=%1\nUDP_PORT=%2\n"
                          "BROADCAST_ADDRESS=127.255.255.255\nBIND_ADDRESS=%3\n"
                          "MAX_DELAY_REGISTER=1000\nLOG_ENABLED=1\n"
                          // No case waits for a connection's, a reply's or the
                          // server's handshake time-out, and a loaded machine may
                          // take longer than the defaults of 2 and 3 s. The
                          // client's handshake time-out is what a silent peer's
                          // searches wait for.
                          "TIMEOUT_CONNECT=30000\nTIMEOUT_CLIENT_ENCRYPTION=%7\n"
                          "TIMEOUT_SERVER_ENCRYPTION=30000\n"
                          "TIMEOUT_RECEIVE=30000\nTIMEOUT_TCP_SERVER_RECEIVE=30000\n"
                          "SSL_CERTIFICATE_FILE=%4\nSSL_PRIVATE_KEY_FILE=%5\nSSL_CA_FILE=%6\n")
        .arg(m_tcpPort)
        .arg(m_udpPort)
        .arg(kSelf, m_pki.path("agent-a.pem"), m_pki.path("agent-a.key"), m_pki.path("ca.pem"))
        .arg(kClientHandshakeMs)
        .toUtf8();
}

void TestRemoteAgent::init()
{
    RemoteAgentParams::getInstance().setCommunicationLevel(COMMUNICATION_LEVEL_NORMAL);
    m_retarder = std::make_unique<RecordingComponent>(&m_bus, "RetarderController", "OK");
    // The interface's address; the agent's own record names the one it is bound to.
    m_uiServer = std::make_unique<RecordingComponent>(
        &m_bus, "UIServerController", "RES_GET_HOSTADDRESS_INFO{0}{\"127.0.0.1\",50001}");
    m_ups = std::make_unique<RecordingComponent>(&m_bus, "UPSController",
                                                 "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{-1}");
}

void TestRemoteAgent::cleanup()
{
    m_agent.reset();
    m_retarder.reset();
    m_uiServer.reset();
    m_ups.reset();
    // Every test starts from the same file.
    QFile::remove(iniPath() + ".back");
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(iniText());
}

QString TestRemoteAgent::ask(const std::string &from, const QString &message)
{
    CommunicationData reply;
    if (m_bus.call(busAddress(from), busAddress("RemoteAgentController"),
                   CommunicationData(message.toStdString()), &reply) < 0)
        return QStringLiteral("bus error");
    return QString::fromStdString(reply.getMessage());
}

QString TestRemoteAgent::search(const QString &address, const QString &caller)
{
    const QString asked = ask("UIServerController",
                              QStringLiteral("SEARCH_AGENT(\"%1\",\"%2\")").arg(address, caller));
    if (asked != QString::fromStdString(RES_SEARCH_AGENT_PENDING))
        return asked;
    QString reply;
    const auto reported = [&] {
        for (const QString &notice : qAsConst(m_uiServer->received)) {
            const std::string text = notice.toStdString();
            std::vector<char> copy(text.begin(), text.end());
            copy.push_back('\0');
            std::vector<char> area(copy.size());
            parameter values[DISPATCH_MAX_VALUES + 1] = {};
            char *cursor = copy.data();
            char *out = area.data();
            if (Parse(&cursor, "NOTIFY_SEARCH_AGENT(%s,%s)", values, &out) == 0 &&
                caller == QString::fromUtf8(values[0].value.text)) {
                reply = QString::fromUtf8(values[1].value.text);
                m_uiServer->received.removeOne(notice);
                return true;
            }
        }
        return false;
    };
    QDeadlineTimer deadline(15000);
    while (!reported() && !deadline.hasExpired())
        QTest::qWait(20);
    return reply.isNull() ? QStringLiteral("no report") : reply;
}

QStringList TestRemoteAgent::takeRetarded()
{
    QStringList commands;
    for (const QString &request : qAsConst(m_retarder->received))
        commands << retarded(request).first;
    m_retarder->received.clear();
    return commands;
}

QString TestRemoteAgent::ownRecord() const
{
    AgentRecord record;
    record.setAgentName(QString::fromUtf8(localAgentName().c_str()));
    record.setServerHost(kSelf);
    record.setServerPort("50001");
    return RemoteAgentRecordUIConverter().toString(record, false);
}

void TestRemoteAgent::commands_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");

    const QString ui = "UIServerController";
    const QString retarder = "RetarderController";
    QTest::newRow("agent list") << ui << "GET_AGENT_LIST"
                                << "RES_GET_AGENT_LIST{0}";
    QTest::newRow("agent list with parentheses") << ui << "GET_AGENT_LIST()"
                                                 << "RES_GET_AGENT_LIST{0}";
    QTest::newRow("search without an address") << ui << "SEARCH_AGENT"
                                               << "RES_SEARCH_AGENT{-1}";
    QTest::newRow("search with an unquoted address") << ui << "SEARCH_AGENT(127.0.0.2)"
                                                     << "RES_SEARCH_AGENT{-1}";
    QTest::newRow("search without a caller") << ui << "SEARCH_AGENT(\"127.0.0.2\")"
                                             << "RES_SEARCH_AGENT{-1}";
    QTest::newRow("search of a host name") << ui << "SEARCH_AGENT(\"localhost\",\"c\")"
                                           << "RES_SEARCH_AGENT{-1}";
    QTest::newRow("search from another component") << "LoginController"
                                                   << "SEARCH_AGENT(\"127.0.0.2\",\"c\")"
                                                   << "ERROR";
    QTest::newRow("a character before the name") << ui << " GET_AGENT_LIST"
                                                 << "ERROR";
    QTest::newRow("unknown command") << ui << "GET_AGENT"
                                     << "ERROR";
    QTest::newRow("level") << ui << "GET_COMMUNICATION_LEVEL"
                           << "RES_GET_COMMUNICATION_LEVEL{0}{0}";
    QTest::newRow("level 3") << ui << "SET_COMMUNICATION_LEVEL(3)"
                             << "RES_SET_COMMUNICATION_LEVEL{-1}";
    QTest::newRow("level -1") << ui << "SET_COMMUNICATION_LEVEL(-1)"
                              << "RES_SET_COMMUNICATION_LEVEL{-1}";
    QTest::newRow("level not a number") << ui << "SET_COMMUNICATION_LEVEL(two)"
                                        << "RES_SET_COMMUNICATION_LEVEL{-1}";
    QTest::newRow("level 1 and more") << ui << "SET_COMMUNICATION_LEVEL(1x)"
                                      << "RES_SET_COMMUNICATION_LEVEL{-1}";
    QTest::newRow("level without argument") << ui << "SET_COMMUNICATION_LEVEL()"
                                            << "RES_SET_COMMUNICATION_LEVEL{-1}";
    QTest::newRow("level without parentheses") << ui << "SET_COMMUNICATION_LEVEL"
                                               << "RES_SET_COMMUNICATION_LEVEL{-1}";
    // The file leaves the level to its default, as a new agent's does.
    QTest::newRow("level in force") << ui << "SET_COMMUNICATION_LEVEL(0)"
                                    << "RES_SET_COMMUNICATION_LEVEL{0}";
    QTest::newRow("level from another component") << "LoginController"
                                                  << "SET_COMMUNICATION_LEVEL(2)"
                                                  << "ERROR";
    QTest::newRow("a tick from another component") << ui << "REMOTE_AGENT_INTERVAL_NOTIFY"
                                                   << "ERROR";
    QTest::newRow("a registration from another component")
        << "LoginController"
        << "REMOTE_AGENT_REGISTER_DELAY(\"127.0.0.9\")"
        << "ERROR";
    QTest::newRow("a registration without an address")
        << retarder << "REMOTE_AGENT_REGISTER_DELAY()"
        << "RES_REMOTE_AGENT_REGISTER_DELAY{-1}";
}

// Refused requests, and the level in force asked for again, change nothing:
// the level, its file and the retarder's queue stay as they were.
void TestRemoteAgent::commands()
{
    QFETCH(QString, sender);
    QFETCH(QString, message);
    QFETCH(QString, reply);

    m_agent = std::make_unique<RemoteAgent>(&m_bus);
    takeRetarded();
    QCOMPARE(ask(sender.toStdString(), message), reply);
    QCOMPARE(ask("UIServerController", "GET_COMMUNICATION_LEVEL"),
             QString("RES_GET_COMMUNICATION_LEVEL{0}{0}"));
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), iniText());
    QCOMPARE(takeRetarded(), QStringList());
}

void TestRemoteAgent::periodicChains()
{
    RemoteAgentParams params(iniPath().toStdString());
    QFile ini(m_root.filePath("defaults.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[RemoteAgentSetting]\nCOMMUNICATION_LEVEL=2\n");
    ini.close();
    RemoteAgentParams defaults(ini.fileName().toStdString());
    m_agent = std::make_unique<RemoteAgent>(&m_bus, nullptr, defaults);
    QCOMPARE(
        m_retarder->received,
        (QStringList{
            R"(SET_RETARD(RemoteAgentController,5000,"REMOTE_AGENT_INTERVAL_NOTIFY"))",
            R"(SET_RETARD(RemoteAgentController,15000,"REMOTE_AGENT_INTERVAL_EXPIRE"))",
            R"(SET_RETARD(RemoteAgentController,10000,"REMOTE_AGENT_INTERVAL_GET_AGENT_LIST"))"}));
    // Each delivery does its work and asks for the next one.
    for (const QString &command : takeRetarded()) {
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(deliver(command), QString("OK"));
            QCOMPARE(takeRetarded(), QStringList{command});
        }
    }
}

// With no other agent about, its own notices are the only ones it hears.
void TestRemoteAgent::aloneBecomesBrowseMasterAndRegistersWithItself()
{
    m_agent = std::make_unique<RemoteAgent>(&m_bus);
    takeRetarded();
    // Its receiver holds the port, and its server listens for the
    // registration: each starts in a thread of its own.
    QTRY_VERIFY_WITH_TIMEOUT(udpPortHeld(m_udpPort), 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(tcpPortListening(m_tcpPort), qPrintable(remoteAgentLog()), 20000);
    QCOMPARE(m_agent->getAgentState().count(), qint64(0));

    QCOMPARE(deliver("REMOTE_AGENT_INTERVAL_NOTIFY"), QString("OK"));
    QCOMPARE(m_agent->getAgentState().count(), qint64(1));
    QVERIFY(!m_agent->getAgentState().isBrowseMaster());
    QCOMPARE(takeRetarded(), QStringList{"REMOTE_AGENT_INTERVAL_NOTIFY"});

    QCOMPARE(deliver("REMOTE_AGENT_INTERVAL_NOTIFY"), QString("OK"));
    QVERIFY(m_agent->getAgentState().isBrowseMaster());
    // Its broadcast comes back: still browse master, and it registers with itself.
    QTRY_COMPARE_WITH_TIMEOUT(m_retarder->received.size(), 2, 30000);
    QCOMPARE(m_agent->getAgentState().count(), qint64(2));
    QCOMPARE(m_agent->getBrowseMasterAddress(), kSelf);
    const QPair<QString, int> registration = retarded(m_retarder->received.at(1));
    QVERIFY2(m_retarder->received.at(1).startsWith("SET_RETARD(RemoteAgentController,") &&
                 m_retarder->received.at(1).endsWith(
                     R"x(,"REMOTE_AGENT_REGISTER_DELAY(\"127.0.0.2\")"))x"),
             qPrintable(m_retarder->received.at(1)));
    QVERIFY(registration.second >= 0 && registration.second < 1000);
    takeRetarded();

    // The registration goes over TLS to its own server, which lists it.
    QCOMPARE(ask("UIServerController", "GET_AGENT_LIST"), QString("RES_GET_AGENT_LIST{0}"));
    QCOMPARE(deliver(registration.first), QString("OK"));
    QTRY_VERIFY2_WITH_TIMEOUT(ask("UIServerController", "GET_AGENT_LIST") ==
                                  "RES_GET_AGENT_LIST{0}" + ownRecord(),
                              qPrintable(remoteAgentLog()), 30000);
    // A browse master keeps its list and fetches none.
    QCOMPARE(deliver("REMOTE_AGENT_INTERVAL_EXPIRE"), QString("OK"));
    QCOMPARE(deliver("REMOTE_AGENT_INTERVAL_GET_AGENT_LIST"), QString("OK"));
    QCOMPARE(ask("UIServerController", "GET_AGENT_LIST"), "RES_GET_AGENT_LIST{0}" + ownRecord());
}

void TestRemoteAgent::searchesWaitOffTheMainThread()
{
    // A peer that takes the connection and never answers the handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), m_tcpPort));
    m_agent = std::make_unique<RemoteAgent>(&m_bus);
    QElapsedTimer timer;
    timer.start();
    QStringList callers;
    for (int i = 0; i < RemoteAgent::MAX_SEARCHES; ++i) {
        callers << QStringLiteral("console %1").arg(i);
        QCOMPARE(ask("UIServerController",
                     QStringLiteral("SEARCH_AGENT(\"127.0.0.1\",\"%1\")").arg(callers.last())),
                 QString::fromStdString(RES_SEARCH_AGENT_PENDING));
    }
    // One more caller, or one whose search runs, is answered busy at once;
    // other requests are served meanwhile.
    QCOMPARE(search("127.0.0.1", "one more"), QString("RES_SEARCH_AGENT{-1793}"));
    QCOMPARE(search("127.0.0.1", callers.first()), QString("RES_SEARCH_AGENT{-1793}"));
    QCOMPARE(ask("UIServerController", "GET_AGENT_LIST"), QString("RES_GET_AGENT_LIST{0}"));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Each ends with the handshake's time-out and is reported to its caller.
    for (const QString &caller : qAsConst(callers)) {
        const QString asked =
            QStringLiteral("NOTIFY_SEARCH_AGENT(\"%1\",\"RES_SEARCH_AGENT{-1}\")").arg(caller);
        QTRY_VERIFY_WITH_TIMEOUT(m_uiServer->received.contains(asked), kClientHandshakeMs + 30000);
    }
    QVERIFY(timer.elapsed() >= kClientHandshakeMs);
    QCOMPARE(ask("UIServerController", "SEARCH_AGENT(\"127.0.0.1\",\"console 0\")"),
             QString::fromStdString(RES_SEARCH_AGENT_PENDING));
}

void TestRemoteAgent::levels()
{
    m_agent = std::make_unique<RemoteAgent>(&m_bus);
    QCOMPARE(ask("UIServerController", "SET_COMMUNICATION_LEVEL(2)"),
             QString("RES_SET_COMMUNICATION_LEVEL{0}"));
    QCOMPARE(ask("UIServerController", "GET_COMMUNICATION_LEVEL"),
             QString("RES_GET_COMMUNICATION_LEVEL{0}{2}"));
    QCOMPARE(m_agent->getBrowseMasterAddress(), QString("127.0.0.1"));
    QCOMPARE(ask("UIServerController", "GET_AGENT_LIST"), "RES_GET_AGENT_LIST{0}" + ownRecord());
    // No TLS traffic at all: the disabled client fails every search at once.
    QCOMPARE(search("127.0.0.2"), QString("RES_SEARCH_AGENT{-1537}"));
    for (int tick = 0; tick < 3; ++tick)
        deliver("REMOTE_AGENT_INTERVAL_NOTIFY");
    QCOMPARE(m_agent->getAgentState().count(), qint64(0));
    // The list tick refreshes the own record.
    const int asked = m_uiServer->received.size();
    deliver("REMOTE_AGENT_INTERVAL_GET_AGENT_LIST");
    QVERIFY(m_uiServer->received.size() > asked);

    // The level is in the file, so a restart keeps it.
    m_agent.reset();
    RemoteAgentParams saved(iniPath().toStdString());
    QCOMPARE(saved.getCommunicationLevel(), COMMUNICATION_LEVEL_STAND_ALONE);
    QCOMPARE(saved.getTCPPort(), m_tcpPort);
    m_agent = std::make_unique<RemoteAgent>(&m_bus, nullptr, saved);
    QCOMPARE(ask("UIServerController", "GET_COMMUNICATION_LEVEL"),
             QString("RES_GET_COMMUNICATION_LEVEL{0}{2}"));
    QCOMPARE(ask("UIServerController", "GET_AGENT_LIST"), "RES_GET_AGENT_LIST{0}" + ownRecord());

    // Silent after stand-alone serves requests again.
    QCOMPARE(ask("UIServerController", "SET_COMMUNICATION_LEVEL(1)"),
             QString("RES_SET_COMMUNICATION_LEVEL{0}"));
    deliver("REMOTE_AGENT_INTERVAL_GET_AGENT_LIST");
    const QString searched = RemoteAgentRecordUIConverter().toSearchedString([&] {
        AgentRecord record;
        record.setAgentName(QString::fromUtf8(localAgentName().c_str()));
        record.setServerHost(kSelf);
        record.setServerPort("50001");
        return record;
    }());
    QTRY_COMPARE_WITH_TIMEOUT(search("127.0.0.2"), "RES_SEARCH_AGENT{0}" + searched, 30000);
    for (int tick = 0; tick < 3; ++tick)
        deliver("REMOTE_AGENT_INTERVAL_NOTIFY");
    QVERIFY(!m_agent->getAgentState().isBrowseMaster());

    QCOMPARE(ask("UIServerController", "SET_COMMUNICATION_LEVEL(0)"),
             QString("RES_SET_COMMUNICATION_LEVEL{0}"));
    QCOMPARE(RemoteAgentParams(iniPath().toStdString()).getCommunicationLevel(),
             COMMUNICATION_LEVEL_NORMAL);
    // Normal again: the race starts from 0, the list is left as it was.
    QCOMPARE(m_agent->getAgentState().count(), qint64(0));
    deliver("REMOTE_AGENT_INTERVAL_NOTIFY");
    QCOMPARE(m_agent->getAgentState().count(), qint64(1));
    QCOMPARE(m_agent->getBrowseMasterAddress(), QString("127.0.0.1"));
}

// The level that could not be stored is in force, but the reply says it
// was not saved.
void TestRemoteAgent::failedSaveIsReported()
{
    const QString path = m_root.filePath("unsaved.ini");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(iniText());
    ini.close();
    RemoteAgentParams params(path.toStdString());
    // Nothing can be written where a directory holds the name.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    m_agent = std::make_unique<RemoteAgent>(&m_bus, nullptr, params);
    QCOMPARE(ask("UIServerController", "SET_COMMUNICATION_LEVEL(2)"),
             QString("RES_SET_COMMUNICATION_LEVEL{-1}"));
    QCOMPARE(ask("UIServerController", "GET_COMMUNICATION_LEVEL"),
             QString("RES_GET_COMMUNICATION_LEVEL{0}{2}"));
    QVERIFY(QFileInfo(path).isDir());
}

// A level whose save fails later on the settings writer's thread is not left
// in force: the file kept the previous one, and so does the agent.
void TestRemoteAgent::levelWhoseQueuedSaveFailsIsPutBack()
{
    IniFileWriter writer;
    writer.install();
    const QString path = m_root.filePath("queued.ini");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(iniText());
    ini.close();
    RemoteAgentParams params(path.toStdString());
    m_agent = std::make_unique<RemoteAgent>(&m_bus, nullptr, params);

    FaultyRename::armFor(FaultyRename::Fault::Fail, "queued.ini");
    QCOMPARE(ask("UIServerController", "SET_COMMUNICATION_LEVEL(2)"),
             QString("RES_SET_COMMUNICATION_LEVEL{0}"));
    QTRY_COMPARE_WITH_TIMEOUT(ask("UIServerController", "GET_COMMUNICATION_LEVEL"),
                              QString("RES_GET_COMMUNICATION_LEVEL{0}{0}"), 10000);
    FaultyRename::arm(FaultyRename::Fault::None);
    writer.waitFor(writer.lastQueued());
    QCOMPARE(RemoteAgentParams(path.toStdString()).getCommunicationLevel(),
             COMMUNICATION_LEVEL_NORMAL);
    m_agent.reset();
}

// The receiver that found its port taken listens once the port is free: the
// agent does not stay deaf (and elect itself) until a level change.
void TestRemoteAgent::failedBindIsRetriedAtTheNextTick()
{
    auto blocker = std::make_unique<QUdpSocket>();
    QVERIFY(
        blocker->bind(QHostAddress(QHostAddress::Any), m_udpPort, QUdpSocket::DontShareAddress));
    g_previousHandler = qInstallMessageHandler(noteBindFailure);
    m_agent = std::make_unique<RemoteAgent>(&m_bus);
    QTRY_VERIFY_WITH_TIMEOUT(g_bindFailed.load(), 5000);
    qInstallMessageHandler(g_previousHandler);
    blocker.reset();
    // Each tick asks the receiver to listen again; a tick that comes while the
    // failed attempt is still winding down finds nothing to retry, so ticks
    // go on until the port is held.
    QTRY_VERIFY_WITH_TIMEOUT((deliver("REMOTE_AGENT_INTERVAL_NOTIFY"), udpPortHeld(m_udpPort)),
                             20000);
}

QTEST_GUILESS_MAIN(TestRemoteAgent)
#include "tst_remoteagent.moc"
