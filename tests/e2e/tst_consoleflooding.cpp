// The real agent's console servers while peers try to keep consoles out:
// squatters that connect, stay silent and come back at once, from several
// addresses of a network namespace and as another user from many loopback
// addresses; password guessers and peers that send wrong passwords again and
// again over several addresses and as other users;
// several local users flooding the local socket; squatters behind the
// console's own address, through a relay of root's, and from the addresses a
// read-only account logged on from. Beside each, a console keeps logging on,
// also from addresses and users that never logged on before; a console
// answered that another is logged on gets in once that one has gone; and a
// mains failure's shutdown sequence keeps its times beside floods of logons.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "ReapChild.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace ConsoleTlsFixture;

namespace {

constexpr int REQUEST_TIMEOUT_MS = 2000;
// Connections of a refused source wait their turn within it; the
// administrator waits as long.
constexpr int HANDSHAKE_TIMEOUT_MS = 10000;
constexpr int CONSOLE_WITHIN_MS = 5000;
constexpr uid_t NOBODY = 65534;
constexpr uid_t CONSOLE_USER = 41990;
constexpr int PEER_ADDRESSES = 44;
// Guessers come from addresses no squatter of an earlier row used: a source
// still refused gets its connections on probation (a logon within 1.2 s of
// their start), which a machine this busy may not meet, so that each row's
// guessers talk as they would on their own.
constexpr int GUESSERS_FIRST_ADDRESS = 8;
constexpr int TALKERS_FIRST_ADDRESS = 24;
constexpr int NEW_GUESSERS_FIRST_ADDRESS = 40;
constexpr int NEW_ADDRESSES = 40;
// A console the administrator opens while the agent is under a flood.
constexpr int ADMIN_WITHIN_MS = 10000;
// The mains failure rows: the countdown, the sequence's start delay, its
// wait for external commands and the OS's time, in seconds; the OS call
// comes at the end of the first three after 2001.
constexpr int MAINS_COUNTDOWN_S = 20;
constexpr int START_DELAY_S = 1;
constexpr int EXTERNAL_S = 1;
constexpr int OS_TIME_S = 20;
// The agent reads the UPS's status every 2 s.
constexpr int STATUS_POLL_MS = 2000;
constexpr int GUESSERS_NICENESS = 10;

QString consoleSocketPath()
{
    return MAC_TEMPORARY() + LOCAL_SERVER_NAME + QStringLiteral("UISERVER_SOCKETSERVER");
}

bool run(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit ||
        ip.exitCode() != 0) {
        qWarning().noquote() << "ip" << arguments.join(' ') << ip.readAllStandardError();
        return false;
    }
    return true;
}

// A network namespace of the test's own behind a veth pair: its addresses
// reach the agent as peers of another host.
class PeerNetwork
{
public:
    bool setUp()
    {
        // One subnet per process, so that runs side by side do not meet.
        const int id = int(::getpid() % 62500);
        m_subnet = QStringLiteral("10.%1.%2.").arg(id / 250).arg(id % 250);
        m_name = QStringLiteral("vyxflood%1").arg(id);
        m_host = QStringLiteral("vyfh%1").arg(id);
        const QString &host = m_host;
        const QString peer = QStringLiteral("vyfp%1").arg(id);
        if (!run({"netns", "add", m_name}))
            return false;
        m_made = true;
        QList<QStringList> steps = {
            {"link", "add", host, "type", "veth", "peer", "name", peer},
            {"link", "set", peer, "netns", m_name},
            {"addr", "add", m_subnet + "1/24", "dev", host},
            {"link", "set", host, "up"},
            {"-n", m_name, "link", "set", "lo", "up"},
            {"-n", m_name, "link", "set", peer, "up"},
        };
        for (int k = 2; k <= 2 + PEER_ADDRESSES; ++k)
            steps.push_back(
                {"-n", m_name, "addr", "add", m_subnet + QString::number(k) + "/24", "dev", peer});
        steps.push_back({"-n", m_name, "addr", "add", consoleAddress() + "/24", "dev", peer});
        for (int k = 0; k < NEW_ADDRESSES; ++k)
            steps.push_back({"-n", m_name, "addr", "add", newAddress(k) + "/24", "dev", peer});
        for (const QStringList &step : steps)
            if (!run(step))
                return false;
        m_peerNs = ::open(QFile::encodeName("/run/netns/" + m_name).constData(), O_RDONLY);
        m_hostNs = ::open("/proc/self/ns/net", O_RDONLY);
        return m_peerNs >= 0 && m_hostNs >= 0;
    }
    ~PeerNetwork()
    {
        if (m_peerNs >= 0)
            ::close(m_peerNs);
        if (m_hostNs >= 0)
            ::close(m_hostNs);
        if (m_made)
            run({"netns", "del", m_name});
    }
    int peerNamespace() const { return m_peerNs; }
    const QString &hostInterface() const { return m_host; }
    QString hostAddress() const { return m_subnet + "1"; }
    QString peerAddress(int i) const { return m_subnet + QString::number(2 + i); }
    QString consoleAddress() const { return m_subnet + "200"; }
    // Addresses no console has used before, one for each try.
    QString newAddress(int k) const { return m_subnet + QString::number(201 + k); }
    QString takeNewAddress() { return newAddress(m_newTaken++ % NEW_ADDRESSES); }
    // A TLS console link made from the console's address in the namespace.
    // A TLS console link to the agent, made on this host or, with
    // inNamespace, from the console's address in the namespace.
    std::unique_ptr<QSslSocket> console(quint16 port, bool inNamespace, const QString &from = {},
                                        int withinMs = CONSOLE_WITHIN_MS) const
    {
        auto socket = std::make_unique<QSslSocket>();
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The socket is made at its bind, and lives in the namespace the
        // thread is in then.
        if (inNamespace) {
            if (::setns(m_peerNs, CLONE_NEWNET) != 0)
                return nullptr;
            const bool bound = socket->bind(QHostAddress(from.isEmpty() ? consoleAddress() : from));
            ::setns(m_hostNs, CLONE_NEWNET);
            if (!bound)
                return nullptr;
        }
        socket->connectToHostEncrypted(hostAddress(), port);
        return socket->waitForEncrypted(withinMs) ? std::move(socket) : nullptr;
    }

private:
    QString m_name;
    QString m_host;
    QString m_subnet;
    bool m_made = false;
    int m_peerNs = -1;
    int m_hostNs = -1;
    int m_newTaken = 0;
};

// What one peer process does, over and over: connect (over TLS or not),
// then stay silent until closed, or send frame again after every answer.
struct PeerPlan
{
    int netns = -1;
    uid_t uid = 0;
    QByteArray from; // IPv4 address bound before connecting
    QByteArray to;   // IPv4 address of the agent
    quint16 port = 0;
    QByteArray localPath; // the local socket instead of TCP
    bool tls = false;
    QByteArray frame;
    int tally = -1;   // a byte written here for each answer
    int reached = -1; // a byte written here at the first connection made
    int niceness = 0;
};

bool writeAll(SSL *ssl, int fd, const QByteArray &bytes)
{
    const int n = ssl ? SSL_write(ssl, bytes.constData(), bytes.size())
                      : int(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL));
    return n == bytes.size();
}

// Runs one connection of plan until the agent closes it; *reached is set
// once a connection was made.
void connectOnce(const PeerPlan &plan, SSL_CTX *context, int hold, bool *reached)
{
    const bool local = !plan.localPath.isEmpty();
    const int fd = ::socket(local ? AF_UNIX : AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    timeval limit{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    bool connected = false;
    if (local) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, plan.localPath.constData(), size_t(plan.localPath.size()));
        connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    } else {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, plan.from.constData(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(plan.port);
        ::inet_pton(AF_INET, plan.to.constData(), &to.sin_addr);
        connected = ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof(from)) == 0 &&
                    ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) == 0;
    }
    if (connected && !*reached) {
        *reached = true;
        if (plan.reached >= 0 && ::write(plan.reached, "c", 1) != 1)
            connected = false;
    }
    SSL *ssl = nullptr;
    if (connected && plan.tls) {
        ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        connected = SSL_connect(ssl) == 1;
    }
    QByteArray buffer;
    if (connected && !plan.frame.isEmpty())
        connected = writeAll(ssl, fd, plan.frame);
    while (connected) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {hold, POLLIN, 0}};
        if (!(ssl && SSL_pending(ssl) > 0) && ::poll(entries, 2, -1) < 0)
            continue;
        if (entries[1].revents != 0)
            break;
        char chunk[4096];
        const int n = ssl ? SSL_read(ssl, chunk, sizeof(chunk)) : int(::recv(fd, chunk, 4096, 0));
        if (n <= 0)
            break;
        buffer.append(chunk, n);
        while (buffer.size() >= ConsoleLinkFrame::kHeaderSize) {
            qint64 length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | quint8(buffer[i]);
            if (buffer.size() < ConsoleLinkFrame::kHeaderSize + length)
                break;
            buffer.remove(0, int(ConsoleLinkFrame::kHeaderSize + length));
            if (plan.tally >= 0 && ::write(plan.tally, "a", 1) != 1)
                connected = false;
            if (!plan.frame.isEmpty() && !writeAll(ssl, fd, plan.frame))
                connected = false;
        }
    }
    if (ssl)
        SSL_free(ssl);
    ::close(fd);
}

[[noreturn]] void runPeer(const PeerPlan &plan, int hold)
{
    ::signal(SIGPIPE, SIG_IGN);
    if (plan.niceness != 0 && ::setpriority(PRIO_PROCESS, 0, plan.niceness) != 0)
        ::_exit(2);
    if (plan.netns >= 0 && ::setns(plan.netns, CLONE_NEWNET) != 0)
        ::_exit(2);
    if (plan.uid != 0 && (::setresgid(plan.uid, plan.uid, plan.uid) != 0 ||
                          ::setresuid(plan.uid, plan.uid, plan.uid) != 0))
        ::_exit(2);
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    bool reached = false;
    for (;;) {
        pollfd entry{hold, POLLIN, 0};
        if (::poll(&entry, 1, 0) > 0)
            ::_exit(0);
        connectOnce(plan, context, hold, &reached);
        // Another connection as soon as this one is closed; only a refused
        // connect (nothing listening) gives the processor away a little.
        ::usleep(2000);
    }
}

// The peer processes of one row; they end with it.
class Peers
{
public:
    Peers()
    {
        m_ok = ::pipe(m_hold) == 0 && ::pipe2(m_tally, O_NONBLOCK) == 0 &&
               ::pipe2(m_reached, O_NONBLOCK) == 0;
    }
    ~Peers()
    {
        if (m_hold[1] >= 0)
            ::close(m_hold[1]);
        for (const int end : {m_tally[0], m_tally[1], m_reached[0], m_reached[1]})
            if (end >= 0)
                ::close(end);
        for (const pid_t child : m_children) {
            int status = 0;
            reapChild(child, &status);
        }
        if (m_hold[0] >= 0)
            ::close(m_hold[0]);
    }
    bool start(const PeerPlan &plan)
    {
        if (!m_ok)
            return false;
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            ::close(m_hold[1]);
            PeerPlan counted = plan;
            counted.tally = m_tally[1];
            counted.reached = m_reached[1];
            runPeer(counted, m_hold[0]);
        }
        m_children.push_back(child);
        return true;
    }
    // The answers the peers have had so far.
    int answers() { return m_answers += drained(m_tally[0]); }
    // The peers that have made a connection to the agent so far.
    int reached() { return m_reachedCount += drained(m_reached[0]); }
    int count() const { return int(m_children.size()); }

private:
    // The bytes the peers wrote to a tally pipe since the last read.
    static int drained(int fd)
    {
        char bytes[4096];
        ssize_t n = 0;
        int count = 0;
        while ((n = ::read(fd, bytes, sizeof(bytes))) > 0)
            count += int(n);
        return count;
    }

    bool m_ok = false;
    int m_hold[2] = {-1, -1};
    int m_tally[2] = {-1, -1};
    int m_reached[2] = {-1, -1};
    int m_answers = 0;
    int m_reachedCount = 0;
    std::vector<pid_t> m_children;
};

// Copies both ways between two connections until either side closes.
void pump(int a, int b)
{
    char buffer[16384];
    for (;;) {
        pollfd entries[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (entries[i].revents == 0)
                continue;
            const ssize_t n = ::recv(entries[i].fd, buffer, sizeof(buffer), 0);
            if (n <= 0 || ::send(entries[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL) != n)
                return;
        }
    }
}

sockaddr_in inetAddress(const QString &address, quint16 port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &result.sin_addr);
    return result;
}

// A relay of root's on this host, as socat or a tunnel would be: every
// connection to it is carried to the agent by a connection of root's.
class RootRelay
{
public:
    bool start(const QString &address, quint16 port, quint16 agentPort)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in own = inetAddress(address, port);
        if (listener < 0 ||
            ::bind(listener, reinterpret_cast<sockaddr *>(&own), sizeof(own)) != 0 ||
            ::listen(listener, 64) != 0)
            return false;
        m_child = ::fork();
        if (m_child < 0)
            return false;
        if (m_child > 0) {
            ::close(listener);
            return true;
        }
        ::signal(SIGPIPE, SIG_IGN);
        ::signal(SIGCHLD, SIG_IGN);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0)
                continue;
            if (::fork() == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::close(listener);
                const int agent = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in to = inetAddress(address, agentPort);
                if (::connect(agent, reinterpret_cast<sockaddr *>(&to), sizeof(to)) == 0)
                    pump(peer, agent);
                ::_exit(0);
            }
            ::close(peer);
        }
    }
    ~RootRelay()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            int status = 0;
            reapChild(m_child, &status);
        }
    }

private:
    pid_t m_child = -1;
};

// Runs the calling process as uid while it makes a socket, so that the
// socket is that user's.
class AsUser
{
public:
    explicit AsUser(uid_t uid) { m_ok = ::setegid(uid) == 0 && ::seteuid(uid) == 0; }
    ~AsUser()
    {
        ::seteuid(0);
        ::setegid(0);
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

} // namespace

class TestConsoleFlooding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void consoleLogsOnBesideFloods_data();
    void consoleLogsOnBesideFloods();
    void consoleAnsweredBusyGetsInOnceFree();
    void consoleAnsweredBusyBesideGuessers();
    void newcomersGetInBesideWideFlood();
    // Last: each row's agent ends in its OS shutdown.
    void mainsFailureBesideLogonFlood_data();
    void mainsFailureBesideLogonFlood();

private:
    // A new agent on the simulator, its console servers on the namespace's
    // link; for a mains failure with the shutdown times of those rows and a
    // simulator that takes commands.
    void startAgent(bool forMainsFailure);
    // The administrator's logon from root's local console, tried until
    // withinMs have passed: its communication error, or 1 when none came in
    // time.
    int localAdminTry(int withinMs, qint64 *tookMs);
    QByteArray loginFrame(const QString &user, const QString &password);
    // Starts connections TLS peers of the namespace over addresses of it
    // from the first, as evenly as they go; each sends frame (none: silent).
    // niceness: the peers' own, when they stand for other hosts whose
    // processors are not the agent's.
    bool startSpreadPeers(Peers *peers, int addresses, int connections, const QByteArray &frame,
                          int niceness = 0);
    // One try of the administrator's console from its address, as a
    // console that is refused connects again until withinMs have passed:
    // the logon's communication error, or 1 when none came in time.
    int adminTry(const QString &from, int withinMs, qint64 *tookMs);
    QByteArray wrongLogin();
    std::unique_ptr<QIODevice> connectConsole(const QString &where,
                                              int withinMs = CONSOLE_WITHIN_MS);
    // A read-only account, made by the administrator, logs on and off once
    // from each of the first addresses of the namespace.
    bool readerLoggedOnFrom(int addresses);
    bool makeReader();

    std::unique_ptr<AgentFixture> m_agent;
    std::unique_ptr<PeerNetwork> m_network;
    ConsoleRecordExchange m_records;
    quint16 m_port = 0;
    QString m_certificate;
    uid_t m_newUser = CONSOLE_USER + 1;
    bool m_readerMade = false;
};

void TestConsoleFlooding::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: other users' peers and a network namespace");
    m_network = std::make_unique<PeerNetwork>();
    QVERIFY(m_network->setUp());
    registerRecordMetaTypes();
    m_records.init();
    startAgent(false);
}

void TestConsoleFlooding::startAgent(bool forMainsFailure)
{
    if (m_agent && m_agent->agentRunning())
        QCOMPARE(m_agent->stopAgent(), 0);
    // The root goes with the old fixture, before the new one sets its own.
    m_agent.reset();
    m_agent = std::make_unique<AgentFixture>();
    m_readerMade = false;
    QVERIFY(m_agent->isValid());
    m_port = freePort();
    QVERIFY(m_agent->writeConsoleSettings(m_port));
    // The agent serves consoles on the address of the namespace's link,
    // which peers on this host reach as well.
    QVERIFY(m_agent->writeSettings("NetworkSettings.ini", "NETWORK",
                                   {{"NIC_NAME", m_network->hostInterface()}}));
    QVERIFY(m_agent->writeSettings("SSLServerSetting.ini", "SSL_SERVER_SETTING",
                                   {{"REQUEST_TIMEOUT", QString::number(REQUEST_TIMEOUT_MS)},
                                    {"HANDSHAKE_TIMEOUT", QString::number(HANDSHAKE_TIMEOUT_MS)}}));
    if (forMainsFailure) {
        QVERIFY(m_agent->writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                       {{"VERSION", "1.0.0"},
                                        {"WAIT_TIME", QString::number(MAINS_COUNTDOWN_S)},
                                        {"SHUTDOWN_DELAY_TIME", QString::number(START_DELAY_S)},
                                        {"WAIT_EXTERNAL_CMD_TIME", QString::number(EXTERNAL_S)},
                                        {"SHUTDOWN_EXE_TIME", QString::number(OS_TIME_S)}}));
        QVERIFY(m_agent->writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                                       {{"VERSION", "1.0.0"}, {"UPS_AUTO_STOP", "1"}}));
        m_agent->acceptSimulatorCommands();
        m_agent->stampSimulatorReports();
    }
    QVERIFY(m_agent->startWithSimulator("on-line.scn"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !(m_certificate = m_agent->findFile("ConsoleServerCertificate.pem")).isEmpty(), 10000);
    // Other users must reach the local socket under the test's root.
    for (QString dir = MAC_TEMPORARY(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(dir).constData(), 0755);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(consoleSocketPath()), 10000);
}

void TestConsoleFlooding::cleanupTestCase()
{
    if (m_agent && m_agent->agentRunning())
        QCOMPARE(m_agent->stopAgent(), 0);
    m_network.reset();
}

QByteArray TestConsoleFlooding::wrongLogin()
{
    DataClass *login = m_records.record("DATA_ID_LOGIN");
    if (!login)
        return QByteArray();
    for (CommandClass *command : login->commandMap) {
        command->itemMap["ITEM_LOGIN_ID"] = "Admin";
        command->itemMap["ITEM_LOGIN_PASS"] =
            ConsoleRecordExchange::passwordHash("not the password");
    }
    return ConsoleLinkFrame::encode(0,
                                    {QVariant::fromValue(ExternalCommunicationDataClass(*login))});
}

// The console beside the peers: from the namespace, root's over TLS from
// this host, or another user's (a new one each time) on the local socket.
std::unique_ptr<QIODevice> TestConsoleFlooding::connectConsole(const QString &where, int withinMs)
{
    if (where == "namespace" || where == "root")
        return m_network->console(m_port, where == "namespace", QString(), withinMs);
    if (where == "root local") {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(consoleSocketPath());
        return socket->waitForConnected(withinMs) ? std::move(socket) : nullptr;
    }
    if (where == "local" || where == "new local user") {
        auto socket = std::make_unique<QLocalSocket>();
        AsUser user(where == "local" ? CONSOLE_USER : m_newUser++);
        if (!user.ok())
            return nullptr;
        socket->connectToServer(consoleSocketPath());
        if (socket->waitForConnected(withinMs))
            return socket;
        return nullptr;
    }
    return nullptr;
}

bool TestConsoleFlooding::readerLoggedOnFrom(int addresses)
{
    if (!m_readerMade && !makeReader())
        return false;
    m_readerMade = true;
    for (int a = 0; a < addresses; ++a) {
        bool loggedOn = false;
        std::unique_ptr<QSslSocket> link;
        waitUntil(
            [&] {
                link = m_network->console(m_port, true, m_network->peerAddress(a));
                return link && (loggedOn = m_records.logOn(link.get(), "reader", "Reader-pass-1"));
            },
            30000, 100);
        if (!loggedOn)
            return false;
        m_records.exchange(link.get(), "DATA_ID_LOGOUT");
    }
    return true;
}

bool TestConsoleFlooding::makeReader()
{
    QLocalSocket admin;
    if (!ConsoleRecordExchange::connectLink(&admin) || !m_records.logOn(&admin))
        return false;
    const QList<ExternalCommunicationDataClass> made =
        m_records.exchange(&admin, "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO",
                           {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                            {"ITEM_USER_ACCESS_LOGIN_ID_SET", "reader"},
                            {"ITEM_USER_ACCESS_PASSWORD_SET", "Reader-pass-1"},
                            {"ITEM_USER_ACCESS_PREMISSION_SET", 1},
                            {"ITEM_USER_ACCESS_USER_AUTH_SET", QString()}});
    if (made.size() != 1 ||
        made.first().commandClassMap().value("SET_USER_PERMISSION_INFO").result.toInt() != 0) {
        qWarning("the read-only account was not made");
        return false;
    }
    m_records.exchange(&admin, "DATA_ID_LOGOUT");
    return true;
}

void TestConsoleFlooding::consoleLogsOnBesideFloods_data()
{
    QTest::addColumn<QString>("peers");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("perSource");
    QTest::addColumn<QString>("console");
    QTest::addColumn<int>("withinMs");
    QTest::addColumn<int>("percent");
    // The first of the namespace's peer addresses the row's peers use.
    QTest::addColumn<int>("firstAddress");
    QTest::newRow("TLS squatters, 16 addresses, a console from a new address")
        << "namespace"
        << "silent TLS" << 16 << 2 << "new address" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("TLS squatters and the console behind one address")
        << "namespace"
        << "silent TLS" << 1 << 8 << "shared address" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("16 squatters through a relay of root's, beside root's own console")
        << "relay"
        << "silent TLS" << 16 << 1 << "root" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("a read-only account's squatters from 4 addresses it logged on from")
        << "reader"
        << "silent TLS" << 4 << 4 << "new address" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("a read-only account's squatters from 4 addresses it logged on from, beside a "
                  "known console")
        << "reader"
        << "silent TLS" << 4 << 4 << "namespace" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("16 local users flooding beside a new user's console")
        << "local"
        << "silent" << 16 << 4 << "new local user" << ADMIN_WITHIN_MS << 80 << 0;
    QTest::newRow("TLS squatters, 3 addresses")
        << "namespace"
        << "silent TLS" << 3 << 6 << "namespace" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("TCP squatters, 3 addresses")
        << "namespace"
        << "raw TCP" << 3 << 6 << "namespace" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("TLS squatters, 8 addresses")
        << "namespace"
        << "silent TLS" << 8 << 4 << "namespace" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("TCP squatters, 8 addresses")
        << "namespace"
        << "raw TCP" << 8 << 4 << "namespace" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("another user's squatters from 127.x.y.z")
        << "loopback"
        << "mixed" << 24 << 1 << "root" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("16 guessers over 4 addresses")
        << "namespace"
        << "guess" << 4 << 4 << "namespace" << CONSOLE_WITHIN_MS << 90 << GUESSERS_FIRST_ADDRESS;
    QTest::newRow("another user's guessers beside root, TLS")
        << "loopback"
        << "guess" << 16 << 1 << "root" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("another user's guessers beside root, local")
        << "local"
        << "guess" << 1 << 16 << "root local" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("three local users flooding")
        << "local"
        << "silent" << 3 << 16 << "local" << CONSOLE_WITHIN_MS << 90 << 0;
    QTest::newRow("eight local users flooding")
        << "local"
        << "silent" << 8 << 16 << "local" << CONSOLE_WITHIN_MS << 90 << 0;
    // Peers that talk: each sends a wrong password again and again,
    // reconnecting when closed.
    QTest::newRow("16 talking squatters from 16 addresses, a console from a new address")
        << "namespace"
        << "guess" << 16 << 1 << "new address" << ADMIN_WITHIN_MS << 80 << TALKERS_FIRST_ADDRESS;
    QTest::newRow("16 guessers over 4 addresses, a console from a new address")
        << "namespace"
        << "guess" << 4 << 4 << "new address" << ADMIN_WITHIN_MS << 80
        << NEW_GUESSERS_FIRST_ADDRESS;
    QTest::newRow("12 local users guessing beside a new user's console")
        << "local"
        << "guess" << 12 << 5 << "new local user" << ADMIN_WITHIN_MS << 80 << 0;
}

void TestConsoleFlooding::consoleLogsOnBesideFloods()
{
    QFETCH(QString, peers);
    QFETCH(QString, kind);
    QFETCH(int, sources);
    QFETCH(int, perSource);
    QFETCH(QString, console);
    QFETCH(int, withinMs);
    QFETCH(int, percent);
    QFETCH(int, firstAddress);
    const QString where = console == "root local" ? QStringLiteral("root local") : console;
    auto connectOne = [&]() -> std::unique_ptr<QIODevice> {
        if (where == "root local") {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(consoleSocketPath());
            if (socket->waitForConnected(CONSOLE_WITHIN_MS))
                return socket;
            return nullptr;
        }
        if (where == "shared address")
            return m_network->console(m_port, true, m_network->peerAddress(0), withinMs);
        if (where == "new address")
            return m_network->console(m_port, true, m_network->takeNewAddress(), withinMs);
        return connectConsole(where, withinMs);
    };
    // The administrator's console has logged on before the peers come; one
    // that comes from where no console ever logged on, root's did, on the
    // local socket.
    const bool fresh = where == "new address" || where == "new local user";
    {
        std::unique_ptr<QIODevice> first;
        bool loggedOn = false;
        auto firstOne = [&]() -> std::unique_ptr<QIODevice> {
            if (!fresh)
                return connectOne();
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(consoleSocketPath());
            return socket->waitForConnected(CONSOLE_WITHIN_MS) ? std::move(socket) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            loggedOn || (loggedOn = (first = firstOne()) && m_records.logOn(first.get())), 30000);
        QCOMPARE(int(m_records.exchange(first.get(), "DATA_ID_LOGOUT").value(0).getCommuError()),
                 0);
    }

    if (peers == "reader")
        QVERIFY(readerLoggedOnFrom(sources));
    const QByteArray frame = kind == "guess" ? wrongLogin() : QByteArray();
    const int logBefore = m_agent->diagnosticLog().size();
    const int refusedBefore = m_agent->diagnosticLog().count("refused");
    RootRelay relay;
    const quint16 relayPort = peers == "relay" ? freePort() : 0;
    if (peers == "relay")
        QVERIFY(relay.start(m_network->hostAddress(), relayPort, m_port));
    Peers children;
    for (int s = 0; s < sources; ++s) {
        for (int c = 0; c < perSource; ++c) {
            PeerPlan plan;
            plan.frame = frame;
            plan.port = m_port;
            const int n = s * perSource + c;
            if (peers == "namespace" || peers == "relay" || peers == "reader") {
                plan.netns = m_network->peerNamespace();
                plan.from = m_network->peerAddress(firstAddress + s).toLatin1();
                plan.to = m_network->hostAddress().toLatin1();
                plan.tls = kind != "raw TCP";
                if (peers == "relay")
                    plan.port = relayPort;
            } else if (peers == "loopback") {
                plan.uid = NOBODY;
                // Any loopback address will do for any user; some share the
                // console's own.
                plan.from = n % 4 == 0 ? m_network->hostAddress().toLatin1()
                                       : QStringLiteral("127.%1.%2.%3")
                                             .arg(1 + n % 200)
                                             .arg(n * 7 % 250)
                                             .arg(2 + n)
                                             .toLatin1();
                plan.to = m_network->hostAddress().toLatin1();
                plan.tls = kind != "mixed" || n % 2 == 0;
            } else {
                plan.uid = kind == "guess" && sources == 1 ? NOBODY : uid_t(41000 + s);
                plan.localPath = QFile::encodeName(consoleSocketPath());
            }
            QVERIFY(children.start(plan));
        }
    }
    // The peers hold what they can, and the agent refuses the rest.
    QTRY_VERIFY_WITH_TIMEOUT(m_agent->diagnosticLog().count("refused") > refusedBefore, 20000);

    if (kind == "guess" && console.startsWith("root")) {
        // The administrator's own mistyped logon waits its own second, not
        // behind the guessers' failures.
        std::unique_ptr<QIODevice> link;
        QTRY_VERIFY_WITH_TIMEOUT(link || (link = connectOne()), 10000);
        QElapsedTimer mistyped;
        mistyped.start();
        QVERIFY(!m_records.logOn(link.get(), "Admin", "mistyped"));
        qInfo("the administrator's failed logon was answered in %lld ms", mistyped.elapsed());
        QVERIFY2(mistyped.elapsed() < 3000, qPrintable(QString::number(mistyped.elapsed())));
    }

    // Across more than one idle time-out of the peers.
    QElapsedTimer timer;
    timer.start();
    int logons = 0;
    int tries = 0;
    QList<qint64> times;
    while (tries < 10 || timer.elapsed() < 3 * REQUEST_TIMEOUT_MS) {
        ++tries;
        QElapsedTimer one;
        one.start();
        // A console that is refused connects again, as the administrator
        // would, until the time given it has passed.
        std::unique_ptr<QIODevice> link;
        bool loggedOn = false;
        waitUntil(
            [&] {
                link = connectOne();
                const int left = int(withinMs - one.elapsed());
                if (!link || left <= 0)
                    return false;
                const QList<ExternalCommunicationDataClass> reply = m_records.exchange(
                    link.get(), "DATA_ID_LOGIN",
                    {{"ITEM_LOGIN_ID", "Admin"},
                     {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}},
                    {}, left);
                loggedOn = reply.size() == 1 && reply.first().getCommuError() == 0;
                return loggedOn;
            },
            withinMs, 50);
        times << one.elapsed();
        if (loggedOn && one.elapsed() <= withinMs)
            ++logons;
        if (loggedOn)
            m_records.exchange(link.get(), "DATA_ID_LOGOUT");
    }
    QString spread;
    for (const qint64 t : times)
        spread += QString::number(t) + ' ';
    qInfo("%s: %d of %d console logons within %d ms, in %lld ms (ms each: %s)",
          QTest::currentDataTag(), logons, tries, withinMs, timer.elapsed(), qPrintable(spread));
    QVERIFY2(logons * 100 >= tries * percent,
             qPrintable(QStringLiteral("%1 of %2; the agent's log ends: %3")
                            .arg(logons)
                            .arg(tries)
                            .arg(m_agent->diagnosticLog().right(3000))));
    // The peers' sources are refused for a while (over TLS) or beyond their
    // share (locally), and the agent's log says so.
    const QString log = m_agent->diagnosticLog().mid(logBefore);
    // A source still refused from the row before begins no new period, and
    // the log names only the last refused source each second: any one of
    // the peers' sources will do.
    QStringList sourcesNamed;
    if (peers == "namespace" || peers == "reader") {
        for (int s = 0; s < sources; ++s)
            sourcesNamed << m_network->peerAddress(firstAddress + s);
    } else if (peers == "loopback") {
        sourcesNamed << QStringLiteral("uid 65534");
    } else if (peers == "relay") {
        sourcesNamed << QStringLiteral("uid 0 at ") + m_network->hostAddress();
    }
    const bool penalised =
        sourcesNamed.isEmpty()
            ? log.contains("refused, the last of uid")
            : std::any_of(sourcesNamed.cbegin(), sourcesNamed.cend(), [&](const QString &source) {
                  return log.contains(source + " refused for") ||
                         log.contains("the last from " + source + ": refused for");
              });
    qInfo("%d periods of refusal begun, %d refusals said", int(log.count(" refused for ")),
          int(log.count("connection(s) refused")));
    // Wrong passwords under pressure cost the source as silence does; a
    // user's guessers on this host are one source and put the server under
    // no pressure, and the local server refuses beyond the shares.
    if (kind != "guess" || peers == "namespace")
        QVERIFY2(penalised, qPrintable(log.right(3000)));
}

// A console answered that another console is logged on tries again a second
// after that one logged off, and gets in at once: it sent a logon, so its
// address is not refused as a squatter's.
void TestConsoleFlooding::consoleAnsweredBusyGetsInOnceFree()
{
    constexpr int TRIES = 10;
    constexpr int AGAIN_WITHIN_MS = 2000;
    const QVariantMap admin = {{"ITEM_LOGIN_ID", "Admin"},
                               {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}};
    int inTime = 0;
    QList<qint64> times;
    // One address throughout: a period of refusal would grow with each try.
    const QString from = m_network->takeNewAddress();
    for (int t = 0; t < TRIES; ++t) {
        std::unique_ptr<QIODevice> other;
        QVERIFY2(waitUntil(
                     [&] {
                         return (other = m_network->console(m_port, false)) &&
                                m_records.logOn(other.get());
                     },
                     30000, 50),
                 qPrintable(m_agent->diagnosticLog().right(3000)));
        {
            auto busy = m_network->console(m_port, true, from);
            QVERIFY(busy);
            const QList<ExternalCommunicationDataClass> reply =
                m_records.exchange(busy.get(), "DATA_ID_LOGIN", admin);
            QCOMPARE(reply.size(), 1);
            QVERIFY(reply.first().getCommuError() != 0);
        }
        QCOMPARE(int(m_records.exchange(other.get(), "DATA_ID_LOGOUT").value(0).getCommuError()),
                 0);
        other.reset();
        QTest::qWait(1000); // the administrator tries again a second later
        QElapsedTimer again;
        again.start();
        bool loggedOn = false;
        std::unique_ptr<QSslSocket> link;
        waitUntil(
            [&] {
                link = m_network->console(m_port, true, from, AGAIN_WITHIN_MS);
                const int left = int(AGAIN_WITHIN_MS - again.elapsed());
                if (!link || left <= 0)
                    return false;
                const QList<ExternalCommunicationDataClass> reply =
                    m_records.exchange(link.get(), "DATA_ID_LOGIN", admin, {}, left);
                loggedOn = reply.size() == 1 && reply.first().getCommuError() == 0;
                return loggedOn;
            },
            AGAIN_WITHIN_MS, 50);
        times << again.elapsed();
        if (loggedOn && again.elapsed() <= AGAIN_WITHIN_MS)
            ++inTime;
        if (loggedOn)
            m_records.exchange(link.get(), "DATA_ID_LOGOUT");
    }
    qInfo() << "logons after the other console logged off, ms each:" << times;
    QVERIFY2(inTime * 10 >= TRIES * 8, qPrintable(QString::number(inTime)));
}

bool TestConsoleFlooding::startSpreadPeers(Peers *peers, int addresses, int connections,
                                           const QByteArray &frame, int niceness)
{
    for (int n = 0; n < connections; ++n) {
        PeerPlan plan;
        plan.frame = frame;
        plan.port = m_port;
        plan.netns = m_network->peerNamespace();
        plan.from = m_network->peerAddress(n % addresses).toLatin1();
        plan.to = m_network->hostAddress().toLatin1();
        plan.tls = true;
        plan.niceness = niceness;
        if (!peers->start(plan))
            return false;
    }
    return true;
}

int TestConsoleFlooding::adminTry(const QString &from, int withinMs, qint64 *tookMs)
{
    const QVariantMap admin = {{"ITEM_LOGIN_ID", "Admin"},
                               {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}};
    QElapsedTimer one;
    one.start();
    int code = 1;
    std::unique_ptr<QSslSocket> link;
    waitUntil(
        [&] {
            const int left = int(withinMs - one.elapsed());
            if (left <= 0)
                return true;
            link = m_network->console(m_port, true, from, left);
            if (!link || withinMs - one.elapsed() <= 0)
                return false;
            const QList<ExternalCommunicationDataClass> reply = m_records.exchange(
                link.get(), "DATA_ID_LOGIN", admin, {}, int(withinMs - one.elapsed()));
            if (reply.size() != 1)
                return false;
            code = reply.first().getCommuError();
            return true;
        },
        withinMs, 50);
    *tookMs = one.elapsed();
    if (*tookMs > withinMs)
        code = 1;
    if (code == 0)
        m_records.exchange(link.get(), "DATA_ID_LOGOUT");
    return code;
}

// A read-only account holds the logon while guessers send wrong passwords
// from many addresses: the administrator's console, trying every 3 s from
// its one address as a console does, is answered each time that another
// console is logged on, within a second, and logs on soon after that
// session ends; the guessers' sources are refused for their guesses.
void TestConsoleFlooding::consoleAnsweredBusyBesideGuessers()
{
    constexpr int GUESSERS = 40;
    constexpr int GUESSER_ADDRESSES = 16;
    constexpr int TRIES = 10;
    constexpr int TRY_EVERY_MS = 3000;
    // The agent starts a connection's handshake half a second after its
    // accept; the handshake and the password check follow, which took up to
    // 0.6 s more on 2 cores shared with other suites. A try stuck behind the
    // guessers would wait for seconds.
    constexpr int ANSWERED_WITHIN_MS = 2000;
    constexpr int IN_AFTER_END_MS = 5000;
    const QString from = m_network->takeNewAddress();
    if (!m_readerMade)
        QVERIFY(m_readerMade = makeReader());
    std::unique_ptr<QSslSocket> reader;
    QVERIFY2(waitUntil(
                 [&] {
                     return (reader = m_network->console(m_port, true)) &&
                            m_records.logOn(reader.get(), "reader", "Reader-pass-1");
                 },
                 30000, 100),
             qPrintable(m_agent->diagnosticLog().right(3000)));
    const int logBefore = m_agent->diagnosticLog().size();
    Peers guessers;
    QVERIFY(startSpreadPeers(&guessers, GUESSER_ADDRESSES, GUESSERS, wrongLogin()));
    // The guessers hold what they can, and their guesses cost their sources
    // the periods of refusal that a silent squatter's would. Until each has
    // had one, a source may still be a newcomer as much as any console (at
    // the flood's start, each is): the tries begin once all have.
    QElapsedTimer flood;
    flood.start();
    int penalised = 0;
    const auto allPenalised = [&] {
        const QString log = m_agent->diagnosticLog().mid(logBefore);
        penalised = 0;
        for (int a = 0; a < GUESSER_ADDRESSES; ++a)
            penalised += log.contains(m_network->peerAddress(a) + " refused for") ? 1 : 0;
        return penalised == GUESSER_ADDRESSES;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(
        allPenalised(),
        qPrintable(QStringLiteral("%1 of %2 guessers' addresses refused; the agent's log ends: %3")
                       .arg(penalised)
                       .arg(GUESSER_ADDRESSES)
                       .arg(m_agent->diagnosticLog().mid(logBefore).right(4000))),
        30000);
    qInfo("every guessers' address refused for its guesses %lld ms after their start",
          flood.elapsed());

    QList<qint64> times;
    QList<int> codes;
    int answered = 0;
    QElapsedTimer tries;
    tries.start();
    for (int t = 0; t < TRIES; ++t) {
        const qint64 at = qint64(t) * TRY_EVERY_MS;
        if (tries.elapsed() < at)
            QTest::qWait(int(at - tries.elapsed()));
        qint64 took = 0;
        const int code = adminTry(from, ANSWERED_WITHIN_MS, &took);
        times << took;
        codes << code;
        answered += code == -5 ? 1 : 0;
        // The session is held throughout, and its console still works.
        QCOMPARE(int(m_records.exchange(reader.get(), "DATA_ID_UPS_LIST").value(0).getCommuError()),
                 0);
    }
    qInfo() << "answers to the administrator while the session is held:" << codes
            << "ms each:" << times;
    QVERIFY2(answered == TRIES, qPrintable(QStringLiteral("%1 of %2 answered; the agent's log "
                                                          "ends: %3")
                                               .arg(answered)
                                               .arg(TRIES)
                                               .arg(m_agent->diagnosticLog().right(3000))));

    QCOMPARE(int(m_records.exchange(reader.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
    reader.reset();
    QElapsedTimer ended;
    ended.start();
    int code = 1;
    while (code != 0 && ended.elapsed() < IN_AFTER_END_MS) {
        qint64 took = 0;
        code = adminTry(from, int(IN_AFTER_END_MS - ended.elapsed()), &took);
    }
    qInfo("the administrator logged on %lld ms after the session ended", ended.elapsed());
    QVERIFY2(code == 0 && ended.elapsed() <= IN_AFTER_END_MS,
             qPrintable(QStringLiteral("%1 after %2 ms; the agent's log ends: %3")
                            .arg(code)
                            .arg(ended.elapsed())
                            .arg(m_agent->diagnosticLog().right(3000))));
}

// Silent peers from more addresses than the server has places, reconnecting
// as soon as they are closed: the administrator's console, from its one
// address, logs on from the flood's start on, also when it comes back within
// seconds of its last logon.
void TestConsoleFlooding::newcomersGetInBesideWideFlood()
{
    constexpr int SQUATTERS = 68;
    constexpr int SQUATTER_ADDRESSES = 34;
    constexpr int TRIES = 10;
    // The first tries 3 s apart over the flood's first 15 s, the rest
    // spread to its end.
    constexpr int EARLY_TRIES = 5;
    constexpr int EARLY_EVERY_MS = 3000;
    constexpr int FLOOD_MS = 60000;
    const QString from = m_network->takeNewAddress();
    Peers squatters;
    QElapsedTimer flood;
    flood.start();
    QVERIFY(startSpreadPeers(&squatters, SQUATTER_ADDRESSES, SQUATTERS, QByteArray()));
    QList<qint64> times;
    int logons = 0;
    int earlyLogons = 0;
    for (int t = 0; t < TRIES; ++t) {
        const qint64 at =
            t < EARLY_TRIES ? qint64(t) * EARLY_EVERY_MS : qint64(t) * FLOOD_MS / TRIES;
        if (flood.elapsed() < at)
            QTest::qWait(int(at - flood.elapsed()));
        qint64 took = 0;
        const int code = adminTry(from, ADMIN_WITHIN_MS, &took);
        times << took;
        logons += code == 0 ? 1 : 0;
        earlyLogons += code == 0 && t < EARLY_TRIES ? 1 : 0;
    }
    qInfo() << logons << "of" << TRIES << "logons within" << ADMIN_WITHIN_MS << "ms ("
            << earlyLogons << "of the first" << EARLY_TRIES << "), ms each:" << times;
    QVERIFY2(earlyLogons >= EARLY_TRIES - 1,
             qPrintable(QStringLiteral("%1 of the first %2; the agent's log ends: %3")
                            .arg(earlyLogons)
                            .arg(EARLY_TRIES)
                            .arg(m_agent->diagnosticLog().right(3000))));
    QVERIFY2(logons * 10 >= TRIES * 8,
             qPrintable(QStringLiteral("%1 of %2; the agent's log ends: %3")
                            .arg(logons)
                            .arg(TRIES)
                            .arg(m_agent->diagnosticLog().right(3000))));
}

QByteArray TestConsoleFlooding::loginFrame(const QString &user, const QString &password)
{
    DataClass *login = m_records.record("DATA_ID_LOGIN");
    if (!login)
        return QByteArray();
    for (CommandClass *command : login->commandMap) {
        command->itemMap["ITEM_LOGIN_ID"] = user;
        command->itemMap["ITEM_LOGIN_PASS"] = ConsoleRecordExchange::passwordHash(password);
    }
    return ConsoleLinkFrame::encode(0,
                                    {QVariant::fromValue(ExternalCommunicationDataClass(*login))});
}

int TestConsoleFlooding::localAdminTry(int withinMs, qint64 *tookMs)
{
    const QVariantMap admin = {{"ITEM_LOGIN_ID", "Admin"},
                               {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}};
    QElapsedTimer one;
    one.start();
    int code = 1;
    std::unique_ptr<QIODevice> link;
    waitUntil(
        [&] {
            const int left = int(withinMs - one.elapsed());
            if (left <= 0)
                return true;
            link = connectConsole("root local", left);
            if (!link || withinMs - one.elapsed() <= 0)
                return false;
            const QList<ExternalCommunicationDataClass> reply = m_records.exchange(
                link.get(), "DATA_ID_LOGIN", admin, {}, int(withinMs - one.elapsed()));
            if (reply.size() != 1)
                return false;
            code = reply.first().getCommuError();
            return true;
        },
        withinMs, 50);
    *tookMs = one.elapsed();
    if (*tookMs > withinMs)
        code = 1;
    if (code == 0)
        m_records.exchange(link.get(), "DATA_ID_LOGOUT");
    return code;
}

// A mains failure while consoles' logons flood the agent: the watch and the
// shutdown sequence keep their times, as without them (the OS call 2001 plus
// the countdown, the start delay and the external commands' wait; the UPS's
// stop order in its place before it; 2001 within two status polls of the
// UPS's change), and the administrator's logon is answered within 10 s.
void TestConsoleFlooding::mainsFailureBesideLogonFlood_data()
{
    QTest::addColumn<QString>("flood"); // "none", "reader local", "wrong local", "wrong TLS"
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("perSource");
    QTest::newRow("nothing attacks") << "none" << 0 << 0;
    QTest::newRow("12 local users logging on as a logged-on reader") << "reader local" << 12 << 4;
    QTest::newRow("64 local users guessing") << "wrong local" << 64 << 4;
    QTest::newRow("128 TLS guessers over 34 addresses") << "wrong TLS" << 34 << 0;
}

void TestConsoleFlooding::mainsFailureBesideLogonFlood()
{
    QFETCH(QString, flood);
    QFETCH(int, sources);
    QFETCH(int, perSource);
    constexpr int TLS_GUESSERS = 128;
    // The stop order goes out up to two seconds before the OS call.
    constexpr qint64 ORDER_BEFORE_CALL_MS = 2000;
    constexpr qint64 WITHIN_MS = 500;
    startAgent(true);
    if (QTest::currentTestFailed())
        return;
    const qint64 callAfter2001Ms = qint64(MAINS_COUNTDOWN_S + START_DELAY_S + EXTERNAL_S) * 1000;

    std::unique_ptr<QIODevice> reader;
    if (flood == "reader local") {
        QVERIFY(makeReader());
        reader = connectConsole("local");
        QVERIFY(reader && m_records.logOn(reader.get(), "reader", "Reader-pass-1"));
    }
    if (flood == "none") {
        // What a logon takes while nothing attacks, on either socket.
        for (const QString &where : {QStringLiteral("local"), QStringLiteral("namespace")}) {
            QList<qint64> times;
            for (int t = 0; t < 11; ++t) {
                QElapsedTimer one;
                one.start();
                std::unique_ptr<QIODevice> link = connectConsole(where);
                QVERIFY(link && m_records.logOn(link.get()));
                times << one.elapsed();
                m_records.exchange(link.get(), "DATA_ID_LOGOUT");
            }
            std::sort(times.begin(), times.end());
            qInfo().noquote() << where << "logons while nothing attacks, p50" << times.at(5)
                              << "ms, sorted:" << times;
        }
    }
    Peers peers;
    if (flood == "wrong TLS") {
        // Guessers on other hosts: their TLS handshakes, 128 processes on
        // this machine's cores, would otherwise take most of the processor
        // time the agent has on a busy 2-core machine, which an attack from
        // elsewhere does not. Niced, they still keep its server full.
        QVERIFY(startSpreadPeers(&peers, sources, TLS_GUESSERS, wrongLogin(), GUESSERS_NICENESS));
    } else if (flood != "none") {
        const QByteArray frame =
            flood == "reader local" ? loginFrame("reader", "Reader-pass-1") : wrongLogin();
        for (int s = 0; s < sources; ++s) {
            for (int c = 0; c < perSource; ++c) {
                PeerPlan plan;
                plan.uid = uid_t(42000 + s);
                plan.localPath = QFile::encodeName(consoleSocketPath());
                plan.frame = frame;
                QVERIFY(peers.start(plan));
            }
        }
    }
    // The flood is under way once every peer has reached the agent and has
    // had answers or, on the local socket, the full server refuses their
    // connections: on a busy machine a local guesser whose password check has
    // waited half a second gives its place to a newcomer, the check unrun,
    // and few guesses are answered at all.
    const int answersUnderWay = std::min(sources, 16);
    const QRegularExpression localRefusals(
        QStringLiteral("\\] Console server \\S+: \\d+ connection\\(s\\) refused"));
    const bool local = flood.endsWith(QStringLiteral("local"));
    const auto underWay = [&] {
        return peers.reached() >= peers.count() &&
               (peers.answers() >= answersUnderWay ||
                (local && m_agent->diagnosticLog().contains(localRefusals)));
    };
    QElapsedTimer flooding;
    flooding.start();
    QTRY_VERIFY2_WITH_TIMEOUT(
        underWay(),
        qPrintable(QStringLiteral("%1 of %2 peers reached the agent, %3 "
                                  "answers, no local refusal in the agent's log")
                       .arg(peers.reached())
                       .arg(peers.count())
                       .arg(peers.answers())),
        60000);
    qInfo("the flood under way %lld ms after its start: %d peers, %d answers", flooding.elapsed(),
          peers.count(), peers.answers());
    QVERIFY(m_agent->simulatorCommand("at 0 mains off"));
    QVERIFY2(m_agent->waitForEvent(2001, 10000), qPrintable(m_agent->timeline()));

    // The administrator (root on this host, or a console elsewhere), told
    // that the reader is logged on, or logged on.
    qint64 took = 0;
    const int code = flood == "wrong TLS"
                         ? adminTry(m_network->takeNewAddress(), ADMIN_WITHIN_MS, &took)
                         : localAdminTry(ADMIN_WITHIN_MS, &took);
    qInfo("the administrator's logon answered %d in %lld ms", code, took);
    QVERIFY2(code == (reader ? -5 : 0) && took <= ADMIN_WITHIN_MS,
             qPrintable(QStringLiteral("%1 after %2 ms; the agent's log ends: %3")
                            .arg(code)
                            .arg(took)
                            .arg(m_agent->diagnosticLog().right(3000))));

    QVERIFY2(QTest::qWaitFor([&] { return !m_agent->shutdownCallTimes().isEmpty(); },
                             int(callAfter2001Ms) + 30000),
             qPrintable(m_agent->timeline()));
    const int answers = peers.answers();
    const QStringList lines = m_agent->simulatorLines();
    const QList<QDateTime> times = m_agent->simulatorTimes();
    const int mainsOff = lines.indexOf("MAINS OFF");
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    QVERIFY2(mainsOff >= 0 && order > mainsOff, qPrintable(m_agent->timeline()));
    const QDateTime failure = m_agent->firstEvent(2001).time;
    const QDateTime call = m_agent->shutdownCallTimes().first();
    const qint64 noticed = times[mainsOff].msecsTo(failure);
    const qint64 called = failure.msecsTo(call);
    const qint64 ordered = failure.msecsTo(times[order]);
    qInfo("%s: 2001 %lld ms after the mains failed, the OS call %lld ms after 2001, the stop "
          "order %lld ms after 2001; the flood had %d answers",
          QTest::currentDataTag(), noticed, called, ordered, answers);
    const QString story = QStringLiteral("2001 after %1 ms, the call %2 ms after it, the order "
                                         "%3 ms after it\n%4")
                              .arg(noticed)
                              .arg(called)
                              .arg(ordered)
                              .arg(m_agent->timeline());
    QVERIFY2(noticed <= 2 * STATUS_POLL_MS, qPrintable(story));
    QVERIFY2(qAbs(called - callAfter2001Ms) <= WITHIN_MS, qPrintable(story));
    QVERIFY2(ordered >= callAfter2001Ms - ORDER_BEFORE_CALL_MS - WITHIN_MS &&
                 ordered <= callAfter2001Ms + WITHIN_MS,
             qPrintable(story));
    QCOMPARE(m_agent->shutdownCalls().value(0), QStringLiteral("-h now"));
}

QTEST_GUILESS_MAIN(TestConsoleFlooding)
#include "tst_consoleflooding.moc"
