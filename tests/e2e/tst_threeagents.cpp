// Three real agents, each in its own data root, find each other on loopback:
// each speaks from and serves on its own address (127.0.0.2, .3 and .4, one
// TLS port for all), all hear the broadcasts to 127.255.255.255 on one UDP
// port. They elect one browse master, and each agent's agent-search socket
// lists the same three agents to a console that has not logged on; when the
// browse master is killed, the two others elect a new one and list each
// other only. Each agent's key and certificates are made by the suite's
// certificate command alone, in the agent's own folder under their default
// names.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"
#include "ReservedPort.h"

#include <QLocalSocket>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

const QStringList kAddresses{"127.0.0.2", "127.0.0.3", "127.0.0.4"};
constexpr int kNotificationMs = 1000;
// Ticks come every interval plus up to one 500 ms retarder step; a browse
// master is alone when only it was heard over this long.
constexpr int kWindowMs = 4000;
constexpr int kElectionBoundMs = 40000;

} // namespace

class TestThreeAgents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void electAndReelect();

private:
    // The single sender of every notice of the last window, or "" when none
    // or several were heard then.
    QString aloneBrowseMaster();
    // True once every agent of agents lists exactly their hosts, and one
    // browse master among them has been alone for a window.
    bool settled(const QList<int> &agents, QString *master);
    // The hosts of the agent list that the agent-search server of agent
    // answers a console with.
    QStringList agentSearchList(int agent);

    // Runs the certificate command; true when it succeeded.
    static bool certs(const QStringList &arguments);

    QTemporaryDir m_pkiDir{"/tmp/vyxpkiXXXXXX"};
    std::vector<std::unique_ptr<AgentFixture>> m_agents;
    QUdpSocket m_listener;
    QList<QPair<qint64, QString>> m_notices;
    QElapsedTimer m_clock;
};

void TestThreeAgents::initTestCase()
{
    QVERIFY(m_pkiDir.isValid());
    QVERIFY(certs({"--dir", m_pkiDir.path(), "authority"}));
    m_clock.start();
}

bool TestThreeAgents::certs(const QStringList &arguments)
{
    QProcess command;
    command.setProcessChannelMode(QProcess::ForwardedChannels);
    command.start(QStringLiteral(VYX_CERTS_COMMAND), arguments);
    return command.waitForFinished(60000) && command.exitStatus() == QProcess::NormalExit &&
           command.exitCode() == 0;
}

QString TestThreeAgents::aloneBrowseMaster()
{
    while (m_listener.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_listener.receiveDatagram();
        if (datagram.data() == "(NotifyBrowseMaster)")
            m_notices << qMakePair(
                m_clock.elapsed(),
                QHostAddress(datagram.senderAddress().toIPv4Address()).toString());
    }
    const qint64 now = m_clock.elapsed();
    if (now < kWindowMs)
        return QString();
    QSet<QString> senders;
    int heard = 0;
    for (const auto &notice : qAsConst(m_notices)) {
        if (notice.first >= now - kWindowMs) {
            senders << notice.second;
            ++heard;
        }
    }
    return senders.size() == 1 && heard >= 2 ? *senders.begin() : QString();
}

bool TestThreeAgents::settled(const QList<int> &agents, QString *master)
{
    *master = aloneBrowseMaster();
    QStringList expected;
    for (int agent : agents)
        expected << kAddresses.at(agent);
    if (master->isEmpty() || !expected.contains(*master))
        return false;
    for (int agent : agents) {
        QStringList listed = agentSearchList(agent);
        listed.sort();
        if (listed != expected)
            return false;
    }
    return true;
}

void TestThreeAgents::electAndReelect()
{
    // One TLS port free on all three addresses, and the agents' UDP port.
    const quint16 tcpPort = ReservedPort::take();
    const quint16 udpPort = ReservedPort::take();
    QVERIFY(tcpPort != 0 && udpPort != 0);
    QVERIFY(m_listener.bind(QHostAddress(QHostAddress::Any), udpPort,
                            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));

    for (const QString &address : kAddresses) {
        m_agents.push_back(std::make_unique<AgentFixture>());
        AgentFixture &agent = *m_agents.back();
        QVERIFY(agent.isValid());
        // A console port of its own on the loopback interface.
        QVERIFY(agent.writeConsoleSettings(AgentFixture::freeTcpPort()));
        QVERIFY(certs({"--dir", m_pkiDir.path(), "agent", "--out",
                       agent.rooted("/var/lib/KAVEX/VYX/1.0"), address}));
        QVERIFY(agent.writeSettings("RemoteAgent.ini", "RemoteAgentSetting",
                                    {{"COMMUNICATION_LEVEL", "0"},
                                     {"TCP_PORT", QString::number(tcpPort)},
                                     {"UDP_PORT", QString::number(udpPort)},
                                     {"BROADCAST_ADDRESS", "127.255.255.255"},
                                     {"BIND_ADDRESS", address},
                                     {"NOTIFICATION_INTERVAL", QString::number(kNotificationMs)},
                                     {"INTERVAL_EXPIRE", "3000"},
                                     {"INTERVAL_GET_AGENT_LIST", "1000"},
                                     {"MAX_DELAY_REGISTER", "400"},
                                     {"TIMEOUT_CONNECT", "3000"},
                                     {"TIMEOUT_CLIENT_ENCRYPTION", "5000"},
                                     {"TIMEOUT_SERVER_ENCRYPTION", "5000"},
                                     {"TIMEOUT_RECEIVE", "5000"},
                                     {"TIMEOUT_TCP_SERVER_RECEIVE", "5000"},
                                     {"LOG_ENABLED", "1"}}));
        QVERIFY(agent.startAgent());
    }

    QString master;
    QTRY_VERIFY_WITH_TIMEOUT(settled({0, 1, 2}, &master), kElectionBoundMs);
    const int stopped = kAddresses.indexOf(master);
    QVERIFY(stopped >= 0);
    qInfo().noquote() << "browse master" << master << "lists" << agentSearchList(0).join(' ');

    m_agents.at(size_t(stopped))->killAgent();
    QList<int> rest{0, 1, 2};
    rest.removeOne(stopped);
    QString second;
    QTRY_VERIFY_WITH_TIMEOUT(settled(rest, &second), kElectionBoundMs);
    QVERIFY(second != master);
    qInfo().noquote() << "new browse master" << second;

    for (int agent : rest)
        QCOMPARE(m_agents.at(size_t(agent))->stopAgent(), 0);
}

QStringList TestThreeAgents::agentSearchList(int agent)
{
    registerRecordMetaTypes();
    // The socket lies under the agent's own root.
    const QByteArray previousRoot = qgetenv("VYX_ROOT");
    qputenv("VYX_ROOT", m_agents.at(size_t(agent))->root().toUtf8());
    const QString path = MAC_TEMPORARY() + LOCAL_SERVER_NAME +
                         QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");
    qputenv("VYX_ROOT", previousRoot);
    QLocalSocket link;
    link.connectToServer(path);
    if (!link.waitForConnected(5000))
        return {QStringLiteral("no connection to ") + path};

    DataClassController table;
    table.init();
    DataClass *request = table.dataClassMap.value(QStringLiteral("DATA_ID_AGENT_LIST_DISP"));
    ConsoleTlsFixture::sendFrame(&link, QVariant(0),
                                 {QVariant::fromValue(ExternalCommunicationDataClass(*request))});
    QVariant id;
    QVariantList reply;
    if (!ConsoleTlsFixture::readFrame(&link, &id, &reply, 10000) || reply.isEmpty())
        return {QStringLiteral("no reply")};
    const ExternalCommunicationDataClass record =
        reply.first().value<ExternalCommunicationDataClass>();
    if (record.getCommuError() != 0)
        return {QStringLiteral("error %1").arg(int(record.getCommuError()))};
    QStringList hosts;
    const QList<QVariant> agents = record.commandClassMap()
                                       .value(QStringLiteral("GET_AGENT_LIST"))
                                       .listMap.value(QStringLiteral("ITEM_AGENT_INFO_LIST"));
    for (const QVariant &entry : agents) {
        const QVariantMap items = entry.value<CommandClass>().itemMap;
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (kAddresses.contains(it.value().toString()))
                hosts << it.value().toString();
    }
    // The connection stays open for further requests.
    if (link.state() != QLocalSocket::ConnectedState)
        hosts << QStringLiteral("closed");
    return hosts;
}

QTEST_GUILESS_MAIN(TestThreeAgents)
#include "tst_threeagents.moc"
