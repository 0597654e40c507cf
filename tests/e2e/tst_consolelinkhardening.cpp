// The real agent's console link under what a hostile or careless peer does:
// a flood of idle local connections from an unprivileged user, silent TLS
// peers, squatters that reconnect at once over TLS, TCP and from several
// local users, a local sender that trickles its frame, timed failed logins,
// out-of-range shutdown parameters, secrets handed back in replies, an
// accounts file that does not load, and a start after the agent was killed
// between writing its TLS key and its certificate.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "ReapChild.h"
#include "RecordMetaTypes.h"

#include <QDataStream>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace ConsoleTlsFixture;

namespace {

// Written to the agent's settings as REQUEST_TIMEOUT, and also the base of the time bounds in
// several tests. The settings and the bounds must come from this one value, or the tests would
// measure against a time-out the agent does not use.
constexpr int REQUEST_TIMEOUT_MS = 2500;
// Given to the agent as MAX_LOCAL_CONNECTIONS_PER_USER in initTestCase, so this cap is set by the
// tests, unlike the two below, which have to match what the agent uses when nothing is configured.
constexpr int PER_USER_CAP = 8;
// The agent's defaults: 16 TLS connections, a quarter of them per address;
// 64 local ones.
constexpr int TLS_PER_ADDRESS = 4;
// Not written to any settings file. severalUsersFloodingLeaveRootIn divides it by PER_USER_CAP to
// get the number of users that fill the server: 64 / 8 = 8.
constexpr int LOCAL_CAP = 64;
// The uid and gid the flooding child switches to, so that the agent counts its connections under
// another user than the one running the tests.
constexpr uid_t NOBODY = 65534;

QString consoleSocketPath()
{
    return MAC_TEMPORARY() + LOCAL_SERVER_NAME + QStringLiteral("UISERVER_SOCKETSERVER");
}

QString searchSocketPath()
{
    return MAC_TEMPORARY() + LOCAL_SERVER_NAME +
           QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");
}

QString toText(const QList<qint64> &times)
{
    QStringList texts;
    for (const qint64 each : times)
        texts << QString::number(each);
    return texts.join(QLatin1Char(' '));
}

// A file that cannot be opened yields the same empty array as an empty file. Callers that need
// real content, such as the accounts file or the private key, therefore check the result for
// emptiness first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In a child that runs as an unprivileged user: opens count connections to
// each path, then reports on the pipe how many of each the agent still holds
// open once those are no more than cap (or a few seconds later), and keeps
// them until the parent closes its end.
[[noreturn]] void floodAsNobody(const std::vector<QByteArray> &paths, int count, int cap,
                                int report, int hold)
{
    // Raised while the process is still privileged, because an ordinary user cannot lift its hard
    // limit. Two paths with 500 sockets each make 1000 descriptors, which together with the
    // inherited ones would come close to or exceed a usual soft limit of 1024.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // The group ids go first: once the user id is given up, the process may no longer change its
    // groups. The child leaves with _exit so that the exit handlers and static destructors
    // inherited from the test process do not run a second time.
    if (::setresgid(NOBODY, NOBODY, NOBODY) != 0 || ::setresuid(NOBODY, NOBODY, NOBODY) != 0)
        ::_exit(2);
    std::vector<std::vector<int>> open(paths.size());
    for (size_t p = 0; p < paths.size(); ++p) {
        // Zeroed, because the path is copied without its terminator and the remaining zero bytes
        // supply it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, paths[p].constData(), size_t(paths[p].size()));
        for (int i = 0; i < count; ++i) {
            // Non-blocking, so that a connect to a socket whose backlog is full fails at once
            // instead of stalling the flood. Such an attempt is closed and left out of the list,
            // so the list holds only connections that were really made.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
                open[p].push_back(fd);
            else
                ::close(fd);
        }
    }
    // The agent closes refused connections a while after their accept: the
    // count is taken once it is down to the cap, or after a few seconds.
    int results[2] = {0, 0};
    // 100 rounds of 100 ms bound the wait at about ten seconds. The parent waits 20 seconds for
    // the report, so it still gets the counts when the agent does not come down to the cap.
    for (int round = 0; round < 100; ++round) {
        ::usleep(100 * 1000);
        // The report has two slots, so at most two paths are counted. With a single path the
        // second slot stays 0 and meets the cap by itself.
        for (size_t p = 0; p < paths.size() && p < 2; ++p) {
            // Counted afresh in each round, so the report holds the state of the last round and
            // not a sum over rounds.
            results[p] = 0;
            for (int &fd : open[p]) {
                if (fd < 0)
                    continue;
                pollfd entry{fd, POLLIN, 0};
                char byte;
                // An open one has nothing to read; a closed one reads its end.
                const bool closed = ::poll(&entry, 1, 0) > 0 && ::recv(fd, &byte, 1, 0) <= 0;
                if (closed) {
                    ::close(fd);
                    // Marks the slot as done, so that later rounds neither poll a closed
                    // descriptor nor touch another file that has been given the same number.
                    fd = -1;
                }
                results[p] += closed ? 0 : 1;
            }
        }
        // Both endpoints must be down to the cap: with a cap of 8, counts of 8 and 9 lead to
        // another round.
        if (results[0] <= cap && results[1] <= cap)
            break;
    }
    ::write(report, results, sizeof(results));
    // Nothing is written to this pipe; the read returns when the last write end is closed. The
    // caller therefore has to close the child's own copy of the write end before calling this
    // function, or the child would wait for itself for ever.
    char byte;
    ::read(hold, &byte, 1);
    ::_exit(0);
}

// In a child that runs as uid: keeps count connections to path open, opening
// a new one as soon as the agent closes one, until the parent closes hold.
[[noreturn]] void squatAs(uid_t uid, const QByteArray &path, int count, int hold)
{
    // Same order as in floodAsNobody, groups before user. Exit code 2 reaches the parent through
    // its check of the exit status.
    if (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
        ::_exit(2);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    std::vector<int> open;
    for (;;) {
        // Fills up to count and gives up for this pass at the first failure. The poll below then
        // waits up to 50 ms before the next attempt, so a full backlog or a lack of descriptors
        // does not turn this into a busy loop.
        while (int(open.size()) < count) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
                ::close(fd);
                break;
            }
            open.push_back(fd);
        }
        // The hold pipe has index 0 and the connections follow from 1. The list is a snapshot, so
        // removing closed sockets from open below does not disturb the walk over it.
        std::vector<pollfd> entries{{hold, POLLIN, 0}};
        for (const int fd : open)
            entries.push_back({fd, POLLIN, 0});
        // A poll that fails, for example because a signal interrupted it, leaves no usable
        // revents, so the pass starts over.
        if (::poll(entries.data(), entries.size(), 50) < 0)
            continue;
        // The parent only closes its end and writes nothing, so any event here means that the test
        // is over. Exit code 0 is what the parent expects.
        if (entries[0].revents != 0)
            ::_exit(0);
        for (size_t i = 1; i < entries.size(); ++i) {
            char byte;
            if (entries[i].revents != 0 && ::recv(entries[i].fd, &byte, 1, 0) <= 0) {
                ::close(entries[i].fd);
                // Looked up by descriptor, not by index, since earlier removals shift open: after
                // its first element is gone, entries[2] belongs to open[0]. The number cannot have
                // been reused yet, because new sockets are opened only in the next pass.
                open.erase(std::find(open.begin(), open.end(), entries[i].fd));
            }
        }
    }
}

// Peers from one address that connect (and finish the handshake over TLS),
// send nothing and connect again as soon as the agent closes them.
class Squatters
{
public:
    // Starts all peers at once; what follows is driven by socket signals and zero timers, so the
    // peers reconnect only while the event loop runs.
    Squatters(const QHostAddress &from, quint16 port, bool tls, int count)
        : m_from(from), m_port(port), m_tls(tls)
    {
        for (int i = 0; i < count; ++i) {
            m_sockets.push_back(std::make_unique<QSslSocket>());
            QSslSocket *socket = m_sockets.back().get();
            socket->setPeerVerifyMode(QSslSocket::VerifyNone);
            // The reconnect is put off with a zero timer because connectOne aborts the socket,
            // which must not happen while that socket is still emitting this signal. The socket is
            // also the timer's context, so a pending call is dropped when the socket is destroyed.
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
                QTimer::singleShot(0, socket, [this, socket] { connectOne(socket); });
            });
            // An attempt that is refused before it was connected reports an error but no
            // disconnected signal. Without this second connection such a peer would stop after its
            // first refusal.
            QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [this, socket] {
                QTimer::singleShot(0, socket, [this, socket] { connectOne(socket); });
            });
            QObject::connect(socket, &QSslSocket::encrypted, socket, [this] { ++m_handshakes; });
            connectOne(socket);
        }
    }
    // The total over all peers and all their reconnects, not the number of links open now. One
    // peer that is closed and comes back counts twice.
    int handshakes() const { return m_handshakes; }

private:
    void connectOne(QSslSocket *socket)
    {
        if (m_stopping)
            return;
        // Brings the socket back to the unconnected state, which both bind and a new connect need,
        // and throws away whatever is left of the last attempt.
        socket->abort();
        // Sets only the source address and leaves the port to the system. The agent thus sees
        // these peers under an address of their own and counts them apart from the consoles on
        // 127.0.0.1.
        socket->bind(m_from);
        // Without tls the same QSslSocket stays a plain TCP socket: the connection is made, but no
        // handshake is started, so the agent waits for one.
        if (m_tls)
            socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        else
            socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

public:
    // Called without arguments, disconnect() is QObject's: it removes the signal connections and
    // does not close the link. The links close when m_sockets is destroyed, and by then no lambda
    // can call back into this half-destroyed object.
    ~Squatters()
    {
        m_stopping = true;
        for (auto &socket : m_sockets)
            socket->disconnect();
    }

private:
    QHostAddress m_from;
    quint16 m_port;
    bool m_tls;
    // Makes connectOne do nothing once destruction has begun.
    bool m_stopping = false;
    int m_handshakes = 0;
    // Declared last and so destroyed first, while the members that the lambdas use still exist.
    std::vector<std::unique_ptr<QSslSocket>> m_sockets;
};

// Consoles that send a wrong login for one account and send it again as soon
// as its answer is in, all at once on their own connections.
class Guessers
{
public:
    // The links must not be null. m_buffers takes its size from m_links and not from the
    // parameter, which has been moved from by then, and this works only because m_links is
    // declared before m_buffers. Each lambda keeps its index, so neither vector may change size
    // later.
    Guessers(std::vector<std::unique_ptr<QIODevice>> links, const QByteArray &frame)
        : m_links(std::move(links)), m_buffers(m_links.size()), m_frame(frame)
    {
        for (size_t i = 0; i < m_links.size(); ++i) {
            QIODevice *link = m_links[i].get();
            QObject::connect(link, &QIODevice::readyRead, link, [this, i] { readFrom(i); });
            link->write(m_frame);
        }
    }
    int answers() const { return m_answers; }

private:
    // Collects bytes per link, since one answer may arrive in several pieces or several answers in
    // one. Each complete frame is cut off the front, counted and followed by the same wrong login;
    // an incomplete one stays in the buffer for the next readyRead.
    void readFrom(size_t i)
    {
        QByteArray &buffer = m_buffers[i];
        buffer += m_links[i]->readAll();
        while (buffer.size() >= ConsoleLinkFrame::kHeaderSize) {
            // The length in the header counts the body alone. With a length of 100 the frame is
            // complete once kHeaderSize + 100 bytes are in, and exactly that many are removed.
            qint64 length = 0;
            QDataStream(buffer) >> length;
            if (buffer.size() < ConsoleLinkFrame::kHeaderSize + length)
                return;
            buffer.remove(0, int(ConsoleLinkFrame::kHeaderSize + length));
            ++m_answers;
            // Has an effect only while the agent keeps the link open; after a refusal that closes
            // the connection, this guesser adds no further answers.
            m_links[i]->write(m_frame);
        }
    }

    std::vector<std::unique_ptr<QIODevice>> m_links;
    std::vector<QByteArray> m_buffers;
    QByteArray m_frame;
    int m_answers = 0;
};

// A TLS console link from a chosen loopback address, trusting anything.
std::unique_ptr<QSslSocket> tlsFrom(const QHostAddress &from, quint16 port)
{
    // Bound before connecting, so that the agent books the link under the chosen address. The
    // result is null when the handshake is not done within five seconds, which callers have to
    // check.
    auto socket = std::make_unique<QSslSocket>();
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->bind(from);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return socket->waitForEncrypted(5000) ? std::move(socket) : nullptr;
}

} // namespace

// The slots run in the order of their declaration against one agent, and that order matters.
// noReplyCarriesASecret sends the account Bob that the accounts test later tries to log on with,
// and killedBetweenKeyAndCertificate has to stay last, because it replaces the agent with one that
// does not get the request time-out and per-user cap set in initTestCase.
class TestConsoleLinkHardening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void floodFromAnotherUserIsCapped();
    void silentTlsPeersAreClosed();
    void reconnectingSquattersKeepNoConsoleOut_data();
    void reconnectingSquattersKeepNoConsoleOut();
    void severalUsersFloodingLeaveRootIn();
    void tricklingSenderDelaysNobody();
    void consolesConnectingTogetherAllGetAnswers();
    void failedLoginsTakeTheSameTime();
    void parallelGuessersArePaced_data();
    void parallelGuessersArePaced();
    void outOfRangeShutdownParametersAreRefused_data();
    void outOfRangeShutdownParametersAreRefused();
    void noReplyCarriesASecret();
    void accountsFileThatDoesNotLoadRefusesEveryLogon_data();
    void accountsFileThatDoesNotLoadRefusesEveryLogon();
    void killedBetweenKeyAndCertificate();

private:
    std::unique_ptr<QIODevice> connectLink(bool overTls);
    QList<ExternalCommunicationDataClass> exchange(QIODevice *link, const QString &dataId,
                                                   const QVariantMap &items = {},
                                                   QByteArray *raw = nullptr);

    std::unique_ptr<QSslSocket> connectTls(int timeoutMs = 5000)
    {
        return connectAgent(m_port, m_certificate, timeoutMs);
    }

    // m_port and m_certificate belong to this agent; whoever replaces it has to set all three
    // together.
    std::unique_ptr<AgentFixture> m_agent;
    ConsoleRecordExchange m_records;
    quint16 m_port = 0;
    QString m_certificate;
};

void TestConsoleLinkHardening::initTestCase()
{
    m_agent = std::make_unique<AgentFixture>();
    QVERIFY(m_agent->isValid());
    registerRecordMetaTypes();
    m_records.init();
    m_port = freePort();
    // All settings are written before the agent is started, so that it comes up with the short
    // time-out and the small per-user cap.
    QVERIFY(m_agent->writeConsoleSettings(m_port));
    QVERIFY(m_agent->writeSettings(
        "SSLServerSetting.ini", "SSL_SERVER_SETTING",
        {{"REQUEST_TIMEOUT", QString::number(REQUEST_TIMEOUT_MS)},
         {"MAX_LOCAL_CONNECTIONS_PER_USER", QString::number(PER_USER_CAP)}}));
    QVERIFY(m_agent->startWithSimulator("on-line.scn"));
    // The assignment is part of the condition: the search is repeated until the agent has written
    // its certificate, and the path found last is kept for all later TLS links.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(m_certificate = m_agent->findFile("ConsoleServerCertificate.pem")).isEmpty(), 10000);
}

void TestConsoleLinkHardening::cleanupTestCase()
{
    // The exit code is compared with 0, so an agent that ends badly after all tests have passed
    // still fails the run. One that is no longer running is not stopped again.
    if (m_agent && m_agent->agentRunning())
        QCOMPARE(m_agent->stopAgent(), 0);
}

// Returns null when no link comes about, after printing whether the agent still runs and whether
// its socket file exists, and the end of its output if it has died. Callers verify the pointer
// before using it.
std::unique_ptr<QIODevice> TestConsoleLinkHardening::connectLink(bool overTls)
{
    if (overTls) {
        if (auto socket = ConsoleRecordExchange::connectTlsLink(m_port, m_certificate))
            return socket;
    } else {
        auto socket = std::make_unique<QLocalSocket>();
        if (ConsoleRecordExchange::connectLink(socket.get()))
            return socket;
    }
    qWarning().noquote() << "no console link; agent running:" << m_agent->agentRunning()
                         << consoleSocketPath() << QFile::exists(consoleSocketPath());
    if (!m_agent->agentRunning())
        qWarning().noquote() << m_agent->agentOutput().right(2500);
    return nullptr;
}

// Fills the record named by dataId, sends it as one frame and decodes the answer. An empty list
// stands for an unknown record, a null link, no answer within 15 seconds, or an answer that does
// not decode.
QList<ExternalCommunicationDataClass> TestConsoleLinkHardening::exchange(QIODevice *link,
                                                                         const QString &dataId,
                                                                         const QVariantMap &items,
                                                                         QByteArray *raw)
{
    QList<ExternalCommunicationDataClass> records;
    DataClass *data = m_records.record(dataId);
    if (!data || !link)
        return records;
    // An item is set only in commands that already have its key. A misspelt key is thus skipped
    // without a word, and the record goes out with the value it had before.
    for (CommandClass *command : data->commandMap) {
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (command->itemMap.contains(it.key()))
                command->itemMap[it.key()] = it.value();
    }
    sendFrame(link, QVariant(0), {QVariant::fromValue(ExternalCommunicationDataClass(*data))});
    const QByteArray frame = readFrameBytes(link, 15000);
    // Handed out before decoding, so that a caller can search the bytes as they came over the link
    // even if the body turns out to be unreadable.
    if (raw)
        *raw = frame;
    // A frame that is missing or has nothing but a header contains no record to decode.
    if (frame.size() <= ConsoleLinkFrame::kHeaderSize)
        return records;
    QVariant id;
    QVariantList list;
    if (!ConsoleLinkFrame::decodeBody(frame.mid(ConsoleLinkFrame::kHeaderSize), &id, &list))
        return records;
    for (const QVariant &element : list)
        records << element.value<ExternalCommunicationDataClass>();
    return records;
}

void TestConsoleLinkHardening::floodFromAnotherUserIsCapped()
{
    // The unprivileged user must reach the sockets under the test's root.
    for (QString dir = MAC_TEMPORARY(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(dir).constData(), 0755);
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(consoleSocketPath()) && QFile::exists(searchSocketPath()), 10000);
    // report carries the counts from the child to the test. hold carries no data: closing its
    // write end tells the child to let go of its connections.
    int report[2];
    int hold[2];
    QVERIFY(::pipe(report) == 0 && ::pipe(hold) == 0);
    const std::vector<QByteArray> paths = {QFile::encodeName(consoleSocketPath()),
                                           QFile::encodeName(searchSocketPath())};
    // The child does not come back from floodAsNobody, so it cannot run on into the rest of the
    // test. Each side closes the pipe ends it does not use, so that a death on either side shows
    // as end of file on the other.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        floodAsNobody(paths, 500, PER_USER_CAP, report[1], hold[0]);
    }
    ::close(report[1]);
    ::close(hold[0]);
    // The order follows paths: the console socket first, the search socket second. Both counts
    // must also be above zero, so an agent that simply dropped everyone would not pass.
    int held[2] = {-1, -1};
    pollfd entry{report[0], POLLIN, 0};
    // Also returns when the child has died and its end hangs up. The read then delivers 0 bytes,
    // and the size comparison below fails instead of the test blocking.
    QVERIFY(::poll(&entry, 1, 20000) > 0);
    QCOMPARE(::read(report[0], held, sizeof(held)), ssize_t(sizeof(held)));
    // 1000 connections: the agent keeps only its cap of them per user.
    QVERIFY2(held[0] > 0 && held[0] <= PER_USER_CAP && held[1] > 0 && held[1] <= PER_USER_CAP,
             qPrintable(QStringLiteral("%1 %2").arg(held[0]).arg(held[1])));

    // Meanwhile a console of another user logs on, locally and over TLS.
    for (const bool overTls : {false, true}) {
        // The child still holds its connections here, since hold[1] is closed only after this
        // loop. The logout lets the second pass log on over TLS.
        std::unique_ptr<QIODevice> console = connectLink(overTls);
        QVERIFY(console);
        QVERIFY(m_records.logOn(console.get()));
        QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
    }
    ::close(hold[1]);
    int status = 0;
    QCOMPARE(reapChild(child, &status), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    ::close(report[0]);
    QVERIFY(m_agent->agentRunning());
    // Both endpoints are still there.
    QLocalSocket search;
    // Connecting again shows that the search endpoint still accepts after the flood; its socket
    // file could exist without a listener.
    search.connectToServer(searchSocketPath());
    QVERIFY(search.waitForConnected(2000));
}

void TestConsoleLinkHardening::silentTlsPeersAreClosed()
{
    std::vector<std::unique_ptr<QSslSocket>> silent;
    // Uses up everything one address may hold, with peers that finish the handshake and then send
    // nothing.
    for (int i = 0; i < TLS_PER_ADDRESS; ++i) {
        silent.push_back(connectTls());
        QVERIFY(silent.back());
    }
    QElapsedTimer timer;
    timer.start();
    for (auto &peer : silent)
        QVERIFY(waitClosed(peer.get(), REQUEST_TIMEOUT_MS + 5000));
    // One timer covers all four peers although they are waited for in turn. The limit is 2500 +
    // 4000 = 6500 ms, so their time-outs have to run side by side: one after the other they would
    // take 4 x 2500 = 10000 ms.
    QVERIFY2(timer.elapsed() < REQUEST_TIMEOUT_MS + 4000,
             qPrintable(QString::number(timer.elapsed())));

    // Before a logon, a frame beyond the small cap is refused unread.
    auto large = connectTls();
    QVERIFY(large);
    // 40960 characters, sent by a peer that is connected but not logged on. The limit of 1250 ms
    // below is half the request time-out, so a close within it cannot come from idling.
    large->write(ConsoleLinkFrame::encode(0, {QString(40 * 1024, QLatin1Char('x'))}));
    QVERIFY(waitClosed(large.get(), REQUEST_TIMEOUT_MS / 2)); // before the idle time-out

    // A real console then logs on, again right after its last link closed;
    // a logged-on link may stay idle past the request time-out.
    for (int round = 0; round < 3; ++round) {
        auto console = connectTls();
        QVERIFY(console);
        QVERIFY2(m_records.logOn(console.get()), qPrintable(QString::number(round)));
        if (round == 0) {
            // 3000 ms of silence against a time-out of 2500 ms; the keep-alive afterwards has to
            // be answered without an error on the same link.
            QTest::qWait(REQUEST_TIMEOUT_MS + 500); // idle past the time-out on purpose
            QCOMPARE(int(exchange(console.get(), "DATA_ID_KEEP_ALIVE").value(0).getCommuError()),
                     0);
        }
        // The link is closed without a logout. The next round can log on only if the agent gives
        // up the session together with its connection, because it refuses a second console while
        // one is logged on.
        console->disconnectFromHost();
        console.reset();
    }
    auto last = connectTls();
    QVERIFY(m_records.logOn(last.get()));
    QCOMPARE(int(exchange(last.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
}

void TestConsoleLinkHardening::reconnectingSquattersKeepNoConsoleOut_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("TLS peers") << true;
    QTest::newRow("TCP peers") << false;
}

// Sixteen peers on another address hold what they can and come back at once
// when closed; a console on 127.0.0.1 still logs on every time.
void TestConsoleLinkHardening::reconnectingSquattersKeepNoConsoleOut()
{
    QFETCH(bool, tls);
    // Both data rows share one agent and one log, so the wait below needs a count higher than this
    // one and is not satisfied by lines of the row before.
    const int refusedBefore = m_agent->diagnosticLog().count("TLS console server:");
    // Lives until the end of the function, so the peers keep coming back during all the logons
    // below.
    Squatters squatters(QHostAddress("127.0.0.2"), m_port, tls, 16);
    QTRY_VERIFY_WITH_TIMEOUT(m_agent->diagnosticLog().count("TLS console server:") > refusedBefore,
                             10000);
    QVERIFY(m_agent->diagnosticLog().contains("refused, the last from uid 0 at 127.0.0.2"));
    // Four finished handshakes show that the squatters got through TLS and were not merely turned
    // away. Plain TCP peers do not finish any, so there is nothing to wait for.
    if (tls)
        QTRY_VERIFY_WITH_TIMEOUT(squatters.handshakes() >= TLS_PER_ADDRESS, 10000);
    // Across more than one idle time-out of the squatters.
    QElapsedTimer timer;
    timer.start();
    int logons = 0;
    int tries = 0;
    // Goes on until both conditions are met: at least 8 tries and at least 2 x 2500 = 5000 ms.
    // Fast logons therefore make more than 8 tries.
    while (tries < 8 || timer.elapsed() < REQUEST_TIMEOUT_MS * 2) {
        ++tries;
        // A null link is not a reason to stop: it counts as a try without a logon, and the
        // comparison at the end fails after the totals have been printed.
        auto console = connectTls(3000);
        if (console && m_records.logOn(console.get())) {
            ++logons;
            // Without the logout the session could still be taken when the next try begins, and
            // that refusal would look like the work of the squatters.
            QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
        }
    }
    qInfo("%d of %d console logons among the squatters in %lld ms", logons, tries, timer.elapsed());
    QCOMPARE(logons, tries);
}

// Eight other users keep reconnecting to the local console socket up to
// their per-user cap, which together is the server's whole cap; root's
// console logs on every time from the share kept free, and the refusals are
// in the agent's log.
void TestConsoleLinkHardening::severalUsersFloodingLeaveRootIn()
{
    // Gives other users the search permission they need on every directory above the socket. The
    // walk ends before the root, whose path has size 1: "/a/b" leads to "/a/b" and "/a".
    for (QString dir = MAC_TEMPORARY(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(dir).constData(), 0755);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(consoleSocketPath()), 10000);
    // One pipe serves all children, and closing its write end once ends them all. Each child has
    // to close its inherited copy of that end, since a single one left open would keep every child
    // from seeing the hang-up.
    int hold[2];
    QVERIFY(::pipe(hold) == 0);
    const int users = LOCAL_CAP / PER_USER_CAP;
    std::vector<pid_t> children;
    for (int i = 0; i < users; ++i) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(hold[1]);
            // The uids are 41000 to 41007. Each user tries to keep 4 x 8 = 32 connections where 8
            // are allowed, so refusals go on for as long as the test runs.
            squatAs(uid_t(41000 + i), QFile::encodeName(consoleSocketPath()), 4 * PER_USER_CAP,
                    hold[0]);
        }
        children.push_back(child);
    }
    ::close(hold[0]);
    // The text stops before the last digit of the uid, so a refusal of any of the eight users
    // matches.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_agent->diagnosticLog().contains(QStringLiteral("refused, the last of uid 4100")), 10000);
    QElapsedTimer timer;
    timer.start();
    int logons = 0;
    int tries = 0;
    while (tries < 8 || timer.elapsed() < REQUEST_TIMEOUT_MS * 2) {
        ++tries;
        auto console = std::make_unique<QLocalSocket>();
        console->connectToServer(consoleSocketPath());
        if (console->waitForConnected(1000) && m_records.logOn(console.get())) {
            ++logons;
            QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
        }
    }
    qInfo("%d of %d root logons among %d flooding users in %lld ms", logons, tries, users,
          timer.elapsed());
    ::close(hold[1]);
    // The children are ended and reaped before the logons are judged, so that a lost logon does
    // not leave them flooding the tests that follow.
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(reapChild(child, &status), child);
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QCOMPARE(logons, tries);
}

void TestConsoleLinkHardening::tricklingSenderDelaysNobody()
{
    std::unique_ptr<QIODevice> slow = connectLink(false);
    QVERIFY(slow);
    DataClass *login = m_records.record("DATA_ID_LOGIN");
    QVERIFY(login);
    const QByteArray frame =
        ConsoleLinkFrame::encode(0, {QVariant::fromValue(ExternalCommunicationDataClass(*login))});
    // The header starts with an eight-byte length, so three bytes do not even tell the agent how
    // long the frame will be.
    slow->write(frame.left(3));
    // Pushes the bytes out now; otherwise they could sit in the socket's buffer until the event
    // loop runs, and the agent would see an idle peer instead of a slow one.
    qobject_cast<QLocalSocket *>(slow.get())->flush();

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QIODevice> console = connectLink(false);
    QVERIFY(console);
    // Another byte of the slow frame while the console's login is under way.
    slow->write(frame.mid(3, 1));
    qobject_cast<QLocalSocket *>(slow.get())->flush();
    QVERIFY(m_records.logOn(console.get()));
    // The limit of 1000 ms is well below the request time-out of 2500 ms, so a logon that had to
    // wait until the slow sender timed out would fail here. The time includes making the
    // connection.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
}

// Two consoles log on at the same moment: one gets the logon, the other the
// refusal, never a silent close; the agent-search endpoint takes every one
// of a burst of connections.
void TestConsoleLinkHardening::consolesConnectingTogetherAllGetAnswers()
{
    DataClass *login = m_records.record("DATA_ID_LOGIN");
    QVERIFY(login);
    // The record is filled by hand instead of through logOn, because both consoles have to send
    // before either answer is read. The password goes in as its hash.
    for (CommandClass *command : login->commandMap) {
        command->itemMap["ITEM_LOGIN_ID"] = "Admin";
        command->itemMap["ITEM_LOGIN_PASS"] = ConsoleRecordExchange::passwordHash("admin");
    }
    const QByteArray frame =
        ConsoleLinkFrame::encode(0, {QVariant::fromValue(ExternalCommunicationDataClass(*login))});
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<QLocalSocket>> consoles;
        for (int i = 0; i < 2; ++i) {
            consoles.push_back(std::make_unique<QLocalSocket>());
            consoles.back()->connectToServer(consoleSocketPath());
        }
        // Both logins are under way before the first answer is read, so the agent has two open
        // requests at the same time.
        for (auto &console : consoles) {
            QVERIFY(console->waitForConnected(2000));
            console->write(frame);
            console->flush();
        }
        QList<int> codes;
        int winner = -1;
        for (size_t i = 0; i < consoles.size(); ++i) {
            QVariant id;
            QVariantList list;
            QVERIFY2(readFrame(consoles[i].get(), &id, &list, 10000),
                     qPrintable(QString::number(round)));
            const int code =
                int(list.value(0).value<ExternalCommunicationDataClass>().getCommuError());
            codes << code;
            if (code == 0)
                winner = int(i);
        }
        // Either console may win, so the codes are sorted: {0, -5} and {-5, 0} both become {-5,
        // 0}. This comparison also guarantees that a code 0 was seen, and so that winner is a
        // valid index below.
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, QList<int>({-5, 0}));
        // Frees the session for the next round, which would otherwise see two refusals.
        QCOMPARE(int(exchange(consoles[size_t(winner)].get(), "DATA_ID_LOGOUT")
                         .value(0)
                         .getCommuError()),
                 0);
    }

    std::vector<std::unique_ptr<QLocalSocket>> searches;
    // Eight is as many connections as one user may hold, so none of them may be turned away.
    for (int i = 0; i < 8; ++i) {
        searches.push_back(std::make_unique<QLocalSocket>());
        searches.back()->connectToServer(searchSocketPath());
    }
    for (auto &search : searches)
        QVERIFY(search->waitForConnected(2000));
}

void TestConsoleLinkHardening::failedLoginsTakeTheSameTime()
{
    // A busy machine can hold any one try for a few hundred milliseconds, so
    // each kind is judged by its fastest of three tries per link: a kind of
    // refusal that is answered faster every time still shows.
    for (const bool overTls : {false, true}) {
        QList<qint64> known;
        QList<qint64> unknown;
        for (int round = 0; round < 3; ++round) {
            for (const bool existing : {true, false}) {
                std::unique_ptr<QIODevice> console = connectLink(overTls);
                QVERIFY2(console, qPrintable(QStringLiteral("tls %1 round %2 %3")
                                                 .arg(overTls)
                                                 .arg(round)
                                                 .arg(existing)));
                QElapsedTimer timer;
                timer.start();
                QVERIFY(
                    !m_records.logOn(console.get(), existing ? "Admin" : "Nobody-Here", "wrong"));
                (existing ? known : unknown) << timer.elapsed();
            }
        }
        const qint64 fastestKnown = *std::min_element(known.cbegin(), known.cend());
        const qint64 fastestUnknown = *std::min_element(unknown.cbegin(), unknown.cend());
        const QString times = QStringLiteral("tls %1: known %2, unknown %3 ms")
                                  .arg(overTls)
                                  .arg(toText(known), toText(unknown));
        QVERIFY2(fastestKnown >= 950 && fastestUnknown >= 950, qPrintable(times));
        QVERIFY2(qAbs(fastestKnown - fastestUnknown) < 150, qPrintable(times));
    }
}

void TestConsoleLinkHardening::parallelGuessersArePaced_data()
{
    QTest::addColumn<bool>("overTls");
    QTest::newRow("local") << false;
    QTest::newRow("TLS, one address") << true;
}

// Guessers of one source on every connection it may open get their failures
// answered one a second in all, and a right logon of another source
// meanwhile is answered at once (the guessers' own source has its password
// checked one a second).
void TestConsoleLinkHardening::parallelGuessersArePaced()
{
    QFETCH(bool, overTls);
    DataClass *login = m_records.record("DATA_ID_LOGIN");
    QVERIFY(login);
    for (CommandClass *command : login->commandMap) {
        command->itemMap["ITEM_LOGIN_ID"] = "Admin";
        command->itemMap["ITEM_LOGIN_PASS"] =
            ConsoleRecordExchange::passwordHash("not the password");
    }
    const QByteArray wrong =
        ConsoleLinkFrame::encode(0, {QVariant::fromValue(ExternalCommunicationDataClass(*login))});
    std::vector<std::unique_ptr<QIODevice>> links;
    // All that one source may hold: a quarter of the TLS cap, the per-user
    // cap locally (less the right console's link).
    const int count = overTls ? TLS_PER_ADDRESS : PER_USER_CAP - 1;
    for (int i = 0; i < count; ++i) {
        if (overTls) {
            links.push_back(tlsFrom(QHostAddress(QStringLiteral("127.0.0.2")), m_port));
        } else {
            auto local = std::make_unique<QLocalSocket>();
            local->connectToServer(consoleSocketPath());
            if (local->waitForConnected(2000))
                links.push_back(std::move(local));
            else
                links.push_back(nullptr);
        }
        QVERIFY2(links.back(), qPrintable(QString::number(i)));
    }
    QElapsedTimer timer;
    timer.start();
    Guessers guessers(std::move(links), wrong);
    QTRY_VERIFY_WITH_TIMEOUT(guessers.answers() >= 2, 10000);

    // The right password, while the guessers go on: over TLS from another
    // address, locally as another user.
    std::unique_ptr<QIODevice> console;
    if (overTls) {
        console = connectLink(true);
    } else {
        for (QString dir = MAC_TEMPORARY(); dir.size() > 1; dir = QFileInfo(dir).path())
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        auto local = std::make_unique<QLocalSocket>();
        QVERIFY(::seteuid(65534) == 0);
        local->connectToServer(consoleSocketPath());
        const bool connected = local->waitForConnected(2000);
        QVERIFY(::seteuid(0) == 0);
        if (connected)
            console = std::move(local);
    }
    QVERIFY(console);
    QElapsedTimer right;
    right.start();
    QVERIFY(m_records.logOn(console.get()));
    const qint64 rightMs = right.elapsed();
    QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);

    // A failed login closes its connection: each guesser is answered once.
    const int wanted = std::min(6, count);
    QTRY_VERIFY_WITH_TIMEOUT(guessers.answers() >= wanted, 20000);
    const qint64 elapsed = timer.elapsed();
    qInfo("%d guessers: %d answers in %lld ms; the right logon took %lld ms", count,
          guessers.answers(), elapsed, rightMs);
    // One answer a second, the first a second after the requests.
    QVERIFY2(elapsed >= (wanted - 1) * 1000 - 100, qPrintable(QString::number(elapsed)));
    QVERIFY2(rightMs < 1000, qPrintable(QString::number(rightMs)));
}

void TestConsoleLinkHardening::outOfRangeShutdownParametersAreRefused_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    // The control row: an empty item leaves the request as it is, and it has to be accepted.
    // Without it, an agent that refused every such request would pass all the other rows.
    QTest::newRow("every value offered") << QString() << 0;
    QTest::newRow("OS close mode 7") << "ITEM_SHUTDOWN_PARAM_SET_OS_CLOSE_MODE" << 7;
    QTest::newRow("OS close mode -3") << "ITEM_SHUTDOWN_PARAM_SET_OS_CLOSE_MODE" << -3;
    QTest::newRow("virtual-server mode 1") << "ITEM_SHUTDOWN_PARAM_SET_VSERVER_CLOSE_MODE" << 1;
    QTest::newRow("virtual-server mode 99") << "ITEM_SHUTDOWN_PARAM_SET_VSERVER_CLOSE_MODE" << 99;
    QTest::newRow("guest mode 5") << "ITEM_SHUTDOWN_PARAM_SET_GUEST_OS_CLOSE_MODE" << 5;
    QTest::newRow("wait time above") << "ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME" << 36001;
}

void TestConsoleLinkHardening::outOfRangeShutdownParametersAreRefused()
{
    QFETCH(QString, item);
    QFETCH(int, value);
    std::unique_ptr<QIODevice> console = connectLink(false);
    QVERIFY(console);
    QVERIFY(m_records.logOn(console.get()));
    const QString osFile = m_agent->iniDir() + QStringLiteral("/ShutdownOSParam.ini");
    const QString upsFile = m_agent->iniDir() + QStringLiteral("/ShutdownUPSParam.ini");
    // Taken before the request, to show later that a refusal wrote nothing to either file.
    const QByteArray osBefore = fileBytes(osFile);
    const QByteArray upsBefore = fileBytes(upsFile);
    QVariantMap items = {{"ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", 60},
                         {"ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", 30},
                         {"ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", 120},
                         {"ITEM_SHUTDOWN_PARAM_SET_OS_CLOSE_MODE", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_VSERVER_CLOSE_MODE", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", 1},
                         {"ITEM_SHUTDOWN_PARAM_SET_GUEST_OS_CLOSE_MODE", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", 0},
                         {"ITEM_SHUTDOWN_PARAM_SET_UPS_ID", QString()}};
    // Just one value differs from the request that the control row proves acceptable, so a refusal
    // is due to that value.
    if (!item.isEmpty())
        items[item] = value;
    const QList<ExternalCommunicationDataClass> reply =
        exchange(console.get(), "DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", items);
    QCOMPARE(reply.size(), 1);
    // A refusal can show in two places: as an error of the whole record, or as a non-zero result
    // of its SET_SHUTDOWN_PARAM command. Either one counts.
    const bool refused =
        reply.first().getCommuError() != 0 ||
        reply.first().commandClassMap().value("SET_SHUTDOWN_PARAM").result.toInt() != 0;
    if (item.isEmpty()) {
        // The same request within the ranges is stored.
        QVERIFY(!refused);
        QVERIFY(fileBytes(osFile).contains("WAIT_TIME=60"));
    } else {
        // Being refused is not enough: one bad value must keep the whole request out, including
        // the valid values sent with it.
        QVERIFY(refused);
        QCOMPARE(fileBytes(osFile), osBefore);
        QCOMPARE(fileBytes(upsFile), upsBefore);
    }
    // Lets the next row log on.
    exchange(console.get(), "DATA_ID_LOGOUT");
}

void TestConsoleLinkHardening::noReplyCarriesASecret()
{
    std::unique_ptr<QIODevice> console = connectLink(true);
    QVERIFY(console);
    QVERIFY(m_records.logOn(console.get()));
    const QString password = QStringLiteral("Secret-pass-1");
    const QString credential = QStringLiteral("c1pher-t3xt-of-a-credential");
    struct Request
    {
        QString dataId;
        QVariantMap items;
    };
    // Every secret in these requests is one of the two strings above, and the checks below look
    // for just those two. A request added here with another secret would go unchecked.
    const QList<Request> requests = {
        {"DATA_ID_SET_USER_ACCESS_RIGHTS_INFO",
         {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
          {"ITEM_USER_ACCESS_LOGIN_ID_SET", "Bob"},
          {"ITEM_USER_ACCESS_PASSWORD_SET", password},
          {"ITEM_USER_ACCESS_PREMISSION_SET", 1},
          {"ITEM_USER_ACCESS_USER_AUTH_SET", QString()}}},
        {"DATA_ID_SET_SCRIPT_INFO",
         {{"ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", 0},
          {"ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", "remote"},
          {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", "127.0.0.1"},
          {"ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET", credential},
          {"ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET", credential},
          {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET", credential},
          {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET", credential}}},
    };
    for (const Request &request : requests) {
        QByteArray raw;
        const QList<ExternalCommunicationDataClass> reply =
            exchange(console.get(), request.dataId, request.items, &raw);
        QCOMPARE(reply.size(), 1);
        for (const QString &secret : {password, credential}) {
            // The secret as a serialised QString carries it, two bytes per character with the high
            // byte first: 'S' becomes 00 53. The raw frame is searched for this form and for
            // UTF-8, which also covers parts of it that do not end up in a decoded item.
            QByteArray utf16;
            for (const QChar c : secret)
                utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
            QVERIFY2(!raw.contains(utf16) && !raw.contains(secret.toUtf8()),
                     qPrintable(request.dataId));
        }
        // An item that went out with a secret may come back, but only with an empty value.
        for (const CommandClass &command : reply.first().commandClassMap())
            for (auto it = command.itemMap.cbegin(); it != command.itemMap.cend(); ++it)
                if (request.items.value(it.key()) == password ||
                    request.items.value(it.key()) == credential)
                    QCOMPARE(it.value().toString(), QString());
    }
    // The login's own reply hands the password digest back as "".
    std::unique_ptr<QIODevice> other = connectLink(false);
    // The first console has to log out before the second sends its login, since the agent accepts
    // only one logged-on console at a time.
    QCOMPARE(int(exchange(console.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
    QByteArray raw;
    // Sent through exchange and not through logOn, because the raw bytes of the answer are needed.
    exchange(other.get(), "DATA_ID_LOGIN",
             {{"ITEM_LOGIN_ID", "Admin"},
              {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}},
             &raw);
    QVERIFY(!raw.contains(ConsoleRecordExchange::passwordHash("admin").toLatin1()));
    exchange(other.get(), "DATA_ID_LOGOUT");
}

void TestConsoleLinkHardening::accountsFileThatDoesNotLoadRefusesEveryLogon_data()
{
    // The rows hold only a keyword. The content is built in the test, since two of the kinds are
    // made from the good accounts file, which is not known here.
    QTest::addColumn<QByteArray>("damage");
    // A section header that never closes: the file cannot be parsed.
    QTest::newRow("header never closes") << QByteArray("unclosed");
    QTest::newRow("cut short in the first account") << QByteArray("cut");
    QTest::newRow("binary") << QByteArray("binary");
    QTest::newRow("empty") << QByteArray("empty");
}

// Every logon is refused, and the agent's log says why, once.
void TestConsoleLinkHardening::accountsFileThatDoesNotLoadRefusesEveryLogon()
{
    QFETCH(QByteArray, damage);
    const QString accounts = m_agent->iniDir() + QStringLiteral("/UserAccessSetting.ini");
    // Kept in memory to be written back at the end; the next row and the next test need working
    // accounts.
    const QByteArray good = fileBytes(accounts);
    QVERIFY(!good.isEmpty());
    // Stays empty for the "empty" row. The cut ends right behind "USER_ID=", which is 8 characters
    // long, so the first account has no name. The binary block states its length of 20 because it
    // contains zero bytes, and 40 repeats make 800 bytes. Its literal is split because the E would
    // otherwise be read as part of the hexadecimal escape.
    QByteArray broken;
    if (damage == "unclosed")
        broken = "[USER_ACCESS_AUTH_0\nUSER_ID=Admin\n" + good;
    else if (damage == "cut")
        broken = good.left(good.indexOf("USER_ID=") + 8);
    else if (damage == "binary")
        broken = QByteArray("\x7f"
                            "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                            20)
                     .repeated(40);
    QVERIFY(damage == "empty" || !broken.isEmpty());
    const int said = m_agent->diagnosticLog().count("no account can log on");
    {
        // The inner scope closes the file, and so writes it out, before the first logon makes the
        // agent look at it.
        QFile file(accounts);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
    }
    // Both users come with passwords the tests use for them, so these refusals are due to the file
    // and not to a wrong password.
    for (const QString &user : {QStringLiteral("Admin"), QStringLiteral("Bob")}) {
        std::unique_ptr<QIODevice> console = connectLink(false);
        QVERIFY(console);
        QVERIFY(!m_records.logOn(console.get(), user, user == "Admin" ? "admin" : "Secret-pass-1"));
    }
    // The agent must leave the damaged file as it is and not replace it with accounts of its own.
    QCOMPARE(fileBytes(accounts), broken);
    // Two logons have failed by now, yet the count may have grown by one only.
    QTRY_COMPARE_WITH_TIMEOUT(m_agent->diagnosticLog().count("no account can log on"), said + 1,
                              5000);
    {
        QFile file(accounts);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(good);
    }
    std::unique_ptr<QIODevice> console = connectLink(false);
    // The logon works again without a restart, so the agent has to read the restored file by
    // itself.
    QVERIFY(m_records.logOn(console.get()));
    exchange(console.get(), "DATA_ID_LOGOUT");
}

void TestConsoleLinkHardening::killedBetweenKeyAndCertificate()
{
    // What a kill after the key's rename and before the certificate's
    // leaves: the key in place, the certificate only under its temporary name.
    const QString relativeCertificate = QDir(m_agent->root()).relativeFilePath(m_certificate);
    const QString relativeKey =
        QFileInfo(relativeCertificate).path() + QStringLiteral("/ConsoleServerPrivateKey.pem");
    // Read into memory while the old fixture still exists; the bytes are written below the new
    // root later.
    const QByteArray key = fileBytes(m_agent->root() + QLatin1Char('/') + relativeKey);
    QVERIFY(!key.isEmpty());
    QCOMPARE(m_agent->stopAgent(), 0);
    // Destroyed before its successor is built; a plain assignment would create the new fixture
    // while the old one was still alive.
    m_agent.reset();

    m_agent = std::make_unique<AgentFixture>();
    m_port = freePort();
    QVERIFY(m_agent->writeConsoleSettings(m_port));
    m_certificate = m_agent->root() + QLatin1Char('/') + relativeCertificate;
    const QString keyPath = m_agent->root() + QLatin1Char('/') + relativeKey;
    // The new agent has not run yet, so the directory for its key may not exist.
    QVERIFY(QDir().mkpath(QFileInfo(keyPath).path()));
    // The key is complete and real, while the certificate's temporary file holds only the
    // beginning of its first line, as an interrupted write would leave it.
    for (const auto &file : {qMakePair(keyPath, key),
                             qMakePair(m_certificate + ".new", QByteArray("-----BEGIN CERT"))}) {
        QFile out(file.first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    QVERIFY(m_agent->startWithSimulator("on-line.scn"));
    // A missing file also has size 0, so this waits until the certificate is in place under its
    // final name and has content.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_certificate).size() > 0, 15000);
    std::unique_ptr<QSslSocket> console;
    // Retried because the agent may have written its certificate before it accepts connections.
    // The link is checked against that new certificate, so a handshake shows that it works with
    // the key the agent is using.
    QTRY_VERIFY_WITH_TIMEOUT((console = connectTls(3000)) != nullptr, 15000);
    QVERIFY(m_records.logOn(console.get()));
    exchange(console.get(), "DATA_ID_LOGOUT");
    // The fingerprint is in the agent's log at the default level.
    QVERIFY(m_agent->diagnosticLog().contains("SHA-256 fingerprint"));
}

// Runs the slots under a QCoreApplication, which gives the sockets and timers an event loop
// without needing a display. The moc file is included below because the class with Q_OBJECT is
// defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestConsoleLinkHardening)
#include "tst_consolelinkhardening.moc"
