// The real agent where an outsider, a crash or a busy network would hurt it:
// events of one millisecond reach the saved event log; a day file another
// user planted is moved aside untouched; agent searches that hang in the
// handshake leave a mains failure's 2001 on time; an archive that lies about
// its sizes, an out-of-range script protocol and a command meant for a
// component are refused; an agent without its network identity says why; a
// search flood from one local user leaves another user a search slot.

#include "AgentFixture.h"
#include "CommonDirUtils.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "ReapChild.h"
#include "RecordMetaTypes.h"
#include "RemoteAgentTlsFixture.h"
#include "ThreadSampler.h"
#include "WaitUntil.h"

#include "../agent/logoutput/ZipBuilder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ConsoleTlsFixture;

namespace {

constexpr int kSearchers = 20;
constexpr int kBusy = -1793;
// A status poll every 2 s: the agent logs a mains failure within one poll.
// That is what a loaded 2-core machine allows the watch (the agent's main
// thread) once it touches no disk; a late failure prints what the thread
// did meanwhile.
constexpr qint64 kPowerFailureBoundMs = 3000;

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In a child that runs as uid: keeps a search request in flight on each of
// count connections to path, sending it again whenever an answer comes,
// until the parent closes hold.
[[noreturn]] void searchFloodAs(uid_t uid, const QByteArray &path, const QByteArray &frame,
                                int count, int hold)
{
    if (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
        ::_exit(2);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    std::vector<pollfd> entries{{hold, POLLIN, 0}};
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(3);
        if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size())
            ::_exit(4);
        entries.push_back({fd, POLLIN, 0});
    }
    char buffer[4096];
    for (;;) {
        if (::poll(entries.data(), entries.size(), -1) < 0)
            continue;
        if (entries[0].revents != 0)
            ::_exit(0);
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].revents == 0)
                continue;
            // Answers are small: one read is one answer.
            if (::read(entries[i].fd, buffer, sizeof(buffer)) <= 0)
                ::_exit(5);
            if (::write(entries[i].fd, frame.constData(), size_t(frame.size())) != frame.size())
                ::_exit(4);
        }
    }
}

} // namespace

class TestAgentHardening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void consoleAndNetworkAtTheRealAgent();
    void agentWithoutCertificatesSaysWhy();
    void searchFloodFromOneUserLeavesOthersASlot();
    void fifoAtAccountsFileHoldsNothing();

private:
    void searchesDuringMainsFailure(AgentFixture &agent);

    QTemporaryDir m_pkiDir{"/tmp/vyxpkiXXXXXX"};
    RemoteAgentTlsFixture m_pki;
    ConsoleRecordExchange m_console;
};

void TestAgentHardening::initTestCase()
{
    QVERIFY(m_pkiDir.isValid());
    QVERIFY(m_pki.create(m_pkiDir.path()));
    registerRecordMetaTypes();
    m_console.init();
}

// Consoles keep asking the agent-search socket for an agent whose handshake
// never completes while the mains fail; the agent logs the failure on time
// and answers every search, some at once as busy.
void TestAgentHardening::searchesDuringMainsFailure(AgentFixture &agent)
{
    std::vector<std::unique_ptr<QLocalSocket>> consoles;
    for (int i = 0; i < kSearchers; ++i) {
        consoles.push_back(std::make_unique<QLocalSocket>());
        QVERIFY(ConsoleRecordExchange::connectLink(consoles.back().get(),
                                                   "UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH"));
        // The server listens anew after each connection it takes.
        QTest::qWait(100);
    }
    DataClass *search = m_console.record("DATA_ID_AGENT_LIST_SEARCH");
    QVERIFY(search);
    for (CommandClass *command : search->commandMap)
        command->argument1 = QStringLiteral("127.0.0.1");
    const QVariantList request{QVariant::fromValue(ExternalCommunicationDataClass(*search))};
    for (auto &console : consoles)
        sendFrame(console.get(), QVariant(0), request);

    int answered = 0;
    int busy = 0;
    ThreadSampler watch(agent.agentPid());
    const QDateTime sampling = QDateTime::currentDateTime();
    watch.start();
    QElapsedTimer timer;
    timer.start();
    while (!agent.waitForEvent(2001, 0) && timer.elapsed() < 40000) {
        for (auto &console : consoles) {
            if (console->bytesAvailable() == 0)
                continue;
            QVariant id;
            QVariantList reply;
            QVERIFY(readFrame(console.get(), &id, &reply, 5000));
            QCOMPARE(reply.size(), 1);
            const int result = reply.first()
                                   .value<ExternalCommunicationDataClass>()
                                   .commandClassMap()
                                   .value("SEARCH_AGENT")
                                   .result.toInt();
            ++answered;
            if (result == kBusy)
                ++busy;
            else
                QCOMPARE(result, -1); // the handshake's time-out
            sendFrame(console.get(), QVariant(0), request);
        }
        agent.pollSimulator();
        QTest::qWait(20);
    }
    watch.stop();
    QVERIFY2(agent.waitForEvent(2001, 0), "no power failure logged");
    const auto mainsOffSeen = [&] {
        agent.pollSimulator();
        return agent.simulatorLines().contains("MAINS OFF");
    };
    QTRY_VERIFY_WITH_TIMEOUT(mainsOffSeen(), 5000);
    const int mainsOff = agent.simulatorLines().indexOf("MAINS OFF");
    QVERIFY(mainsOff >= 0);
    const qint64 delay = agent.simulatorTimes().at(mainsOff).msecsTo(agent.firstEvent(2001).time);
    qInfo().noquote() << "mains off to 2001:" << delay << "ms;" << answered
                      << "searches answered meanwhile," << busy << "of them busy";
    const qint64 offAt = sampling.msecsTo(agent.simulatorTimes().at(mainsOff));
    QVERIFY2(delay < kPowerFailureBoundMs,
             qPrintable("mains off to 2001: " + QString::number(delay) +
                        " ms; the watch meanwhile: " + watch.summary(offAt, offAt + delay)));
    // All come from one user: one search at a time waits on the network,
    // the others are answered busy at once.
    QVERIFY(busy >= kSearchers - 1);
    QVERIFY(answered - busy >= 3);
}

void TestAgentHardening::consoleAndNetworkAtTheRealAgent()
{
    AgentFixture agent;
    QVERIFY(agent.isValid());
    const QString logDir = agent.rooted("/var/lib/KAVEX/VYX/1.0/LOG");
    QVERIFY(QDir().mkpath(logDir));

    // Three events of one millisecond, logged yesterday.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString stamp = yesterday.toString("yyyy-MM-dd") + " 10:00:00.250";
    QVERIFY(writeFile(
        logDir + "/eventlog" + yesterday.toString("MMdd") + ".txt",
        (stamp + ",2001,\"first\"\n" + stamp + ",1047,\"second\"\n" + stamp + ",3001,\"third\"\n")
            .toUtf8()));
    // Today's event log file, made ahead of the agent by another user.
    const QString today = logDir + "/eventlog" + QDate::currentDate().toString("MMdd") + ".txt";
    const QByteArray forged =
        QDate::currentDate().toString("yyyy-MM-dd").toUtf8() + " 00:00:01.000,1001,\"forged\"\n";
    QVERIFY(writeFile(today, forged));
    QCOMPARE(::chown(QFile::encodeName(today).constData(), 65534, 65534), 0);
    QVERIFY(::chmod(QFile::encodeName(logDir).constData(), 01777) == 0);

    // The console server on loopback; a silent agent network bound to
    // 127.0.0.2, so a peer on 127.0.0.1 at the same port can hang searches.
    const quint16 tcpPort = AgentFixture::freeTcpPort();
    QTcpServer silentPeer;
    QVERIFY(silentPeer.listen(QHostAddress("127.0.0.1"), tcpPort));
    QVERIFY(agent.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(agent.writeSettings("RemoteAgent.ini", "RemoteAgentSetting",
                                {{"COMMUNICATION_LEVEL", "1"},
                                 {"TCP_PORT", QString::number(tcpPort)},
                                 {"UDP_PORT", QString::number(AgentFixture::freeTcpPort())},
                                 {"BIND_ADDRESS", "127.0.0.2"},
                                 {"TIMEOUT_CONNECT", "2000"},
                                 {"TIMEOUT_CLIENT_ENCRYPTION", "2000"},
                                 {"SSL_CERTIFICATE_FILE", m_pki.path("agent-a.pem")},
                                 {"SSL_PRIVATE_KEY_FILE", m_pki.path("agent-a.key")},
                                 {"SSL_CA_FILE", m_pki.path("ca.pem")}}));
    // The countdown outlasts the test.
    QVERIFY(agent.writeShutdownTimes(600, 1, 1, 14));
    const QString scenario = agent.rooted("/late-failure.scn");
    QVERIFY(writeFile(scenario, "model SIMUPS-1000\ndrain 0.5\nat 14 mains off\n"));
    QVERIFY(agent.startWithSimulator(scenario));

    searchesDuringMainsFailure(agent);

    // The planted file went aside untouched; the agent's own file took its
    // name, with the notice of the move.
    const QStringList aside =
        QDir(logDir).entryList({QFileInfo(today).fileName() + ".foreign-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(logDir + "/" + aside.first()), forged);
    QCOMPARE(QFileInfo(today).ownerId(), ::geteuid());
    const QByteArray own = readFile(today);
    QVERIFY(!own.contains("forged"));
    QVERIFY2(own.contains(",3027,\"log file " + today.toUtf8() + " was not the agent's own"),
             own.constData());

    auto console = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(console.get()));
    QList<ExternalCommunicationDataClass> reply = m_console.logOnReply(console.get());
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);

    // The saved event log holds all three events of that millisecond.
    const QString exportDir =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    reply = m_console.exchange(console.get(), "DATA_ID_EVENTLOG_SAVE", {},
                               {{"SAVE_EVENTLOG", "en_US"}}, 30000);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(reply.first().commandClassMap().value("SAVE_EVENTLOG").result.toInt(), 0);
    const QStringList archives = QDir(exportDir).entryList({"EventLog*.zip"}, QDir::Files);
    QCOMPARE(archives.size(), 1);
    QProcess unzip;
    unzip.start("unzip", {"-p", exportDir + "/" + archives.first()});
    QVERIFY(unzip.waitForFinished(10000));
    const QByteArray csv = unzip.readAllStandardOutput();
    QCOMPARE(csv.count(utf16(stamp)), 3);
    QVERIFY(!csv.contains(utf16("forged")));

    // A settings archive whose table of contents claims 100 bytes for 32 MiB.
    ZipBuilder lying;
    lying.addDeflated("UserAccessSetting.ini", QByteArray(32 * 1024 * 1024, 'A'), 100);
    QVERIFY(writeFile(exportDir + "/APP_Settings.zip", lying.build()));
    reply = m_console.exchange(console.get(), "DATA_ID_IMPORT_SYSTEM_INFO");
    QCOMPARE(reply.size(), 1);
    QCOMPARE(reply.first().commandClassMap().value("IMPORT_SYSTEM_INFO").result.toInt(), -1);
    QVERIFY(!QFileInfo::exists(agent.rooted("/var/lib/KAVEX/VYX/1.0/INI_IMPORT")));
    // The agent's log reaches its file on a thread of its own, a moment
    // after the reply on a loaded disk.
    const QRegularExpression stoppedLine("unpacks past its 100 bytes; stopped at (\\d+)");
    QRegularExpressionMatch stopped;
    QVERIFY2(
        waitUntil([&] { return (stopped = stoppedLine.match(agent.diagnosticLog())).hasMatch(); },
                  30000),
        qPrintable(agent.diagnosticLog().right(2000)));
    QVERIFY(stopped.captured(1).toLongLong() <= 100);

    // An out-of-range protocol: refused, nothing stored.
    reply = m_console.exchange(console.get(), "DATA_ID_SET_SCRIPT_INFO",
                               {{"ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", -1},
                                {"ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", "remote"},
                                {"ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET", 8},
                                {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", "192.0.2.1"},
                                {"ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_SET", 2},
                                {"ITEM_SCRIPT_SETTING_CHAR_CODE_SET", "UTF-8"},
                                {"ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET", 0},
                                {"ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET", 30},
                                {"ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET", "a.usc"},
                                {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET", 60},
                                {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_SET", 1}});
    QCOMPARE(reply.size(), 1);
    QCOMPARE(reply.first().commandClassMap().value("SET_SCRIPT_SETTING").result.toInt(), -1);
    QVERIFY(QDir(agent.iniDir()).entryList({"script*.ini"}, QDir::Files).isEmpty());

    // A command meant for a component, sent by a console, is refused.
    DataClass *cancel = m_console.record("DATA_ID_GET_SCRIPT_CANCEL");
    QVERIFY(cancel);
    for (CommandClass *command : cancel->commandMap)
        command->commandName = QStringLiteral("EXEC_SHUTDOWN_SCRIPT");
    const QList<int> before = agent.eventIds();
    reply = m_console.exchange(console.get(), "DATA_ID_GET_SCRIPT_CANCEL");
    QCOMPARE(reply.size(), 1);
    const CommandClass refused = reply.first().commandClassMap().value("EXEC_SHUTDOWN_SCRIPT");
    QVERIFY2(reply.first().getCommuError() != 0 || refused.result.toInt() != 0,
             qPrintable(refused.result.toString()));
    QCOMPARE(agent.eventIds().mid(before.size()).count(1118), 0);

    QCOMPARE(agent.stopAgent(), 0);
}

void TestAgentHardening::agentWithoutCertificatesSaysWhy()
{
    AgentFixture agent;
    QVERIFY(agent.isValid());
    QVERIFY(agent.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(agent.writeSettings("RemoteAgent.ini", "RemoteAgentSetting",
                                {{"COMMUNICATION_LEVEL", "1"},
                                 {"TCP_PORT", QString::number(AgentFixture::freeTcpPort())},
                                 {"BIND_ADDRESS", "127.0.0.2"},
                                 {"SSL_CERTIFICATE_FILE", agent.rooted("/missing.pem")}}));
    // What a save cut short by a kill leaves behind.
    const QString stale = agent.iniDir() + "/RemoteAgent.ini.tmpAb12Cd";
    QVERIFY(writeFile(stale, "[RemoteAgentSetting]\n"));
    QVERIFY(agent.startAgent());
    QVERIFY(!QFile::exists(stale));
    QTRY_VERIFY_WITH_TIMEOUT(
        agent.diagnosticLog().contains("Removed 1 temporary settings files of unfinished saves"),
        10000);
    QTRY_VERIFY_WITH_TIMEOUT(agent.diagnosticLog().contains("Agent network off"), 10000);
    const QString log = agent.diagnosticLog();
    QCOMPARE(log.count("Agent network off"), 1);
    QVERIFY2(log.contains("Agent network off: no TLS identity: cannot read " +
                          agent.rooted("/missing.pem")),
             qPrintable(log.right(2000)));
    QCOMPARE(agent.stopAgent(), 0);
}

// Another user keeps every search connection it may open busy with searches
// of an agent that never answers; root's searches still get a slot and run
// to the network's time-out instead of being answered busy.
void TestAgentHardening::searchFloodFromOneUserLeavesOthersASlot()
{
    AgentFixture agent;
    QVERIFY(agent.isValid());
    const quint16 tcpPort = AgentFixture::freeTcpPort();
    QTcpServer silentPeer;
    QVERIFY(silentPeer.listen(QHostAddress("127.0.0.1"), tcpPort));
    QVERIFY(agent.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(agent.writeSettings("RemoteAgent.ini", "RemoteAgentSetting",
                                {{"COMMUNICATION_LEVEL", "1"},
                                 {"TCP_PORT", QString::number(tcpPort)},
                                 {"UDP_PORT", QString::number(AgentFixture::freeTcpPort())},
                                 {"BIND_ADDRESS", "127.0.0.2"},
                                 {"TIMEOUT_CONNECT", "2000"},
                                 {"TIMEOUT_CLIENT_ENCRYPTION", "2000"},
                                 {"SSL_CERTIFICATE_FILE", m_pki.path("agent-a.pem")},
                                 {"SSL_PRIVATE_KEY_FILE", m_pki.path("agent-a.key")},
                                 {"SSL_CA_FILE", m_pki.path("ca.pem")}}));
    QVERIFY(agent.startAgent());
    auto console = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(console.get(),
                                               "UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH"));
    for (QString dir = MAC_TEMPORARY(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(dir).constData(), 0755);

    DataClass *search = m_console.record("DATA_ID_AGENT_LIST_SEARCH");
    QVERIFY(search);
    for (CommandClass *command : search->commandMap)
        command->argument1 = QStringLiteral("127.0.0.1");
    const QVariantList request{QVariant::fromValue(ExternalCommunicationDataClass(*search))};
    const QByteArray frame = ConsoleLinkFrame::encode(0, request);
    int hold[2];
    QVERIFY(::pipe(hold) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(hold[1]);
        searchFloodAs(65534,
                      QFile::encodeName(MAC_TEMPORARY() + LOCAL_SERVER_NAME +
                                        "UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH"),
                      frame, 8, hold[0]);
    }
    ::close(hold[0]);
    // The flood is under way once the network holds searches of its own.
    QTRY_VERIFY_WITH_TIMEOUT(
        silentPeer.hasPendingConnections() || silentPeer.waitForNewConnection(0), 10000);

    int busy = 0;
    const int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        sendFrame(console.get(), QVariant(0), request);
        QVariant id;
        QVariantList reply;
        QVERIFY(readFrame(console.get(), &id, &reply, 10000));
        const int result = reply.value(0)
                               .value<ExternalCommunicationDataClass>()
                               .commandClassMap()
                               .value("SEARCH_AGENT")
                               .result.toInt();
        busy += result == kBusy ? 1 : 0;
    }
    ::close(hold[1]);
    int status = 0;
    QCOMPARE(reapChild(child, &status), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(busy, 0);
    QCOMPARE(agent.stopAgent(), 0);
}

// A FIFO put where the accounts file belongs (a mistaken mkfifo, a restore
// tool) is an unreadable accounts file: logons are answered and refused, the
// file is read again once it is back, and SIGTERM still ends the agent.
void TestAgentHardening::fifoAtAccountsFileHoldsNothing()
{
    AgentFixture agent;
    QVERIFY(agent.isValid());
    QVERIFY(agent.startWithSimulator("on-line.scn"));
    const QString accounts = agent.iniDir() + "/UserAccessSetting.ini";
    const QString saved = agent.root() + "/UserAccessSetting.saved";
    const auto logOnAnswer = [&] {
        QLocalSocket link;
        if (!ConsoleRecordExchange::connectLink(&link))
            return -2;
        const QList<ExternalCommunicationDataClass> reply = m_console.logOnReply(&link);
        return reply.size() == 1 ? int(reply.first().getCommuError()) : -2;
    };
    const auto fifoInPlace = [&] {
        return QFile::rename(accounts, saved) &&
               ::mkfifo(QFile::encodeName(accounts).constData(), 0600) == 0;
    };
    const auto fileBack = [&] {
        return ::rename(QFile::encodeName(saved).constData(),
                        QFile::encodeName(accounts).constData()) == 0;
    };
    QCOMPARE(logOnAnswer(), 0);
    // A fresh root's accounts are in force at once and reach the disk on the
    // settings writer's thread.
    QVERIFY2(waitUntil([&] { return QFileInfo::exists(accounts); }, 30000),
             qPrintable(accounts + " was not written: " + agent.diagnosticLog().right(2000)));

    QVERIFY(fifoInPlace());
    const int refused = logOnAnswer();
    QVERIFY2(refused != 0 && refused != -2, qPrintable(QString::number(refused)));
    QTRY_VERIFY_WITH_TIMEOUT(agent.diagnosticLog().contains("UserAccessSetting.ini cannot be read"),
                             10000);

    QVERIFY(fileBack());
    QCOMPARE(logOnAnswer(), 0);

    // Stopped while the FIFO is there and a read of it was asked for.
    QVERIFY(fifoInPlace());
    QVERIFY(logOnAnswer() != 0);
    QElapsedTimer stopping;
    stopping.start();
    QCOMPARE(agent.terminateAgent(), 0);
    qInfo() << "SIGTERM to the end:" << stopping.elapsed() << "ms";
}

QTEST_GUILESS_MAIN(TestAgentHardening)
#include "tst_agenthardening.moc"
