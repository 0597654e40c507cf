// Single-request local sockets: the block on the wire, the client's results,
// the server's handling of requests, stale files, rivals and foreign peers.

#include "BrokenPipeSignal.h"
#include "CommonDirUtils.h"
#include "LocalIpcNames.h"
#include "LocalSocketBlock.h"
#include "SingleLocalClient.h"
#include "SingleLocalServer.h"
#include "SingleOperationLocalClient.h"
#include "SingleOperationLocalServer.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The initial values are ones no exchange here produces, so a result that was never set, or output
// written by a failed exchange, can be told from a real one.
struct ClientOutcome
{
    int result = -99;
    QVariant command = QStringLiteral("untouched");
    QVariantList arguments = {QStringLiteral("untouched")};
};

// Runs one client exchange on a thread of its own, so that a server living on
// the test's thread can serve it.
std::unique_ptr<QThread> startClient(ClientOutcome *outcome, const QString &name,
                                     const QVariant &command, const QVariantList &arguments,
                                     int timeoutMs)
{
    // The client is created inside the thread because a socket belongs to the thread that made it.
    // The pointer to the outcome is copied, so the outcome must outlive the thread and may be read
    // once the thread has finished.
    std::unique_ptr<QThread> thread(QThread::create([=] {
        SingleLocalClient client;
        outcome->result = client.senderMessageForWait(name, command, arguments, &outcome->command,
                                                      &outcome->arguments, timeoutMs);
    }));
    thread->start();
    return thread;
}

// Connects without the client class, so that a test can send bytes the client would never produce.
// Returns -1 on failure; otherwise the caller has to close the descriptor.
int connectRaw(const QString &name)
{
    const QByteArray path = (MAC_TEMPORARY() + name).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is held back, so the path stays terminated even when it
    // is cut.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    // Connecting to a listening local socket completes once the kernel has queued it, so this can
    // run on the server's own thread before the server accepts.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the peer closes or nothing comes for timeoutMs.
QByteArray readRaw(int fd, int timeoutMs)
{
    QByteArray data;
    for (;;) {
        pollfd pfd = {fd, POLLIN, 0};
        // The time limit starts anew with each chunk, so it bounds the silence between chunks and
        // not the whole read.
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return data;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got <= 0)
            return data;
        data.append(chunk, int(got));
    }
}

// What a peer receives when its request was never answered: the command -1 and no arguments.
QByteArray defaultReplyBlock()
{
    return makeLocalSocketBlock(QStringLiteral("-1"), QVariantList());
}

} // namespace

class TestSingleLocalSocket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void blockBytes_data();
    void blockBytes();
    void corruptBodyIsRefused();
    void hostileBodyIsRefused_data();
    void hostileBodyIsRefused();

    void clientResults_data();
    void clientResults();
    void operationClientKeepsResult();

    void serverAnswersEachRequestOnce();
    void incompleteRequestGetsDefaultReply_data();
    void incompleteRequestGetsDefaultReply();
    void exitAnswersPendingRequests();
    void idlePeersDoNotHoldOthers();
    void connectionsBeyondTheCapAreClosed();
    void staleSocketFileDoesNotBlock();
    void secondServerOnLiveNameIsRefused();
    void peerOfOtherUserIsRefused_data();
    void peerOfOtherUserIsRefused();

    void operationServerRelaysAndStops();

private:
    std::unique_ptr<QTemporaryDir> root;
    // A member, so that cleanup() also removes it when a failed check ends the test early.
    std::unique_ptr<QLocalServer> fake;
    // A new name for each use (srv1, srv2 and so on), so a socket file left by one test cannot
    // disturb the next.
    QString uniqueName() { return QStringLiteral("srv%1").arg(++nameCounter); }
    int nameCounter = 0;
};

void TestSingleLocalSocket::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxsock-XXXXXX")));
    QVERIFY(root->isValid());
    // Traversable by the unprivileged child of the uid test.
    ::chmod(root->path().toLocal8Bit().constData(), 0755);
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    // Writing to a socket whose peer has closed raises SIGPIPE, which by default ends the process,
    // and several tests close one end on purpose.
    ignoreBrokenPipeSignal();
    QString dir = MAC_TEMPORARY();
    // The directory comes with a trailing separator, since names are appended to it directly; it
    // is dropped here to create the directory.
    dir.chop(1);
    CommonDirUtils::instance()->createDir(dir.toStdString());
}

void TestSingleLocalSocket::cleanup()
{
    fake.reset();
}

void TestSingleLocalSocket::blockBytes_data()
{
    QTest::addColumn<QVariant>("command");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QByteArray>("expected");

    // No count at all for an empty list: the body is the command alone.
    QTest::newRow("stop request, no arguments")
        << QVariant(QStringLiteral("--stop")) << QVariantList()
        << QByteArray::fromHex("0000000000000015"
                               "0000000a00"
                               "0000000c002d002d00730074006f0070");
    QTest::newRow("two arguments add a count of 2")
        << QVariant(QStringLiteral("A")) << QVariantList{1, QStringLiteral("B")}
        << QByteArray::fromHex("0000000000000023"
                               "0000000a00000000020041"
                               "00000002"
                               "000000020000000001"
                               "0000000a00000000020042");
}

void TestSingleLocalSocket::blockBytes()
{
    QFETCH(QVariant, command);
    QFETCH(QVariantList, arguments);
    QFETCH(QByteArray, expected);

    const QByteArray block = makeLocalSocketBlock(command, arguments);
    // Compared as hex text so that a mismatch can be read in the test output.
    QCOMPARE(block.toHex(), expected.toHex());
    // The length field counts the body and not its own 8 bytes: the stop request's block has 29
    // bytes and announces 21.
    QCOMPARE(localSocketBlockLength(block), qint64(block.size() - 8));

    QVariant readCommand;
    QVariantList readArguments;
    // The body reader expects the block without its length field, hence the cut of 8 bytes.
    QVERIFY(readLocalSocketBlockBody(block.mid(8), &readCommand, &readArguments));
    QCOMPARE(readCommand, command);
    QCOMPARE(readArguments, arguments);
}

void TestSingleLocalSocket::corruptBodyIsRefused()
{
    // A count far beyond the bytes left must be refused before anything is
    // reserved for it.
    const QByteArray huge = QByteArray::fromHex("0000000a00000000020041"
                                                "ffffffff"
                                                "000000020000000001");
    QVariant command = QStringLiteral("kept");
    QVERIFY(!readLocalSocketBlockBody(huge, &command, nullptr));
    QCOMPARE(command, QVariant(QStringLiteral("kept")));
}

void TestSingleLocalSocket::hostileBodyIsRefused_data()
{
    QTest::addColumn<QByteArray>("body");

    const QByteArray hugeList = QByteArray::fromHex("0000000900"
                                                    "7fffffff");
    const QByteArray command = QByteArray::fromHex("0000000a00"
                                                   "00000002"
                                                   "0041");
    // A valid command and an argument count of one, so that whatever is appended is read as that
    // argument.
    const QByteArray oneArgument = command + QByteArray::fromHex("00000001");
    QByteArray userList = QByteArray::fromHex("0000040000"
                                              "0000000d");
    // The length of 13 takes in the terminating NUL after the 12 characters of the name.
    userList += QByteArray("QVariantList", 13) + QByteArray::fromHex("7fffffff");
    // Nine bytes per level, so 900000 bytes are enough to ask a recursive reader for 100000 nested
    // calls.
    QByteArray deep = QByteArray::fromHex("000000090000000001").repeated(100000);
    deep += QByteArray::fromHex("0000000000");
    QByteArray unknownZone = QByteArray::fromHex("0000001000"
                                                 "0000000000256859"
                                                 "00000000"
                                                 "03"
                                                 "00000006");
    unknownZone += QByteArray::fromHex("004e006f0062"); // "Nob"

    // The 17-byte block of the length and this body.
    QTest::newRow("command is a byte array list of 2^31 entries")
        << QByteArray::fromHex("0000003100"
                               "7fffffff");
    QTest::newRow("command is a list nested 100000 deep") << deep;
    QTest::newRow("argument is a list of 2^31 entries") << oneArgument + hugeList;
    QTest::newRow("argument is a list nested 100000 deep") << oneArgument + deep;
    QTest::newRow("argument is a variant holding a variant")
        << oneArgument + QByteArray::fromHex("0000002900") + hugeList;
    QTest::newRow("argument is a list under a user-type name") << oneArgument + userList;
    QTest::newRow("command is a date-time in an unknown zone") << unknownZone;
}

// Each value in the block is read by the bounded reader: refused before it
// allocates or recurses (run under AddressSanitizer as well).
void TestSingleLocalSocket::hostileBodyIsRefused()
{
    QFETCH(QByteArray, body);
    // In several rows the command itself is valid and the argument is refused. The kept values
    // show that the command already read is not handed out in that case either.
    QVariant command = QStringLiteral("kept");
    QVariantList arguments{QStringLiteral("kept")};
    QVERIFY(!readLocalSocketBlockBody(body, &command, &arguments));
    QCOMPARE(command, QVariant(QStringLiteral("kept")));
    QCOMPARE(arguments, QVariantList{QStringLiteral("kept")});
}

// The ways the other end can behave. Nobody sets up nothing, NeverAccepts and GoneLeavingFile use
// a bare socket, and the remaining four run a QLocalServer on the test's thread.
enum class FakePeer
{
    Nobody,
    SplitReply,
    NeverReplies,
    ClosesWithoutReply,
    HalfReplyThenCloses,
    NeverAccepts,
    GoneLeavingFile
};
Q_DECLARE_METATYPE(FakePeer)

void TestSingleLocalSocket::clientResults_data()
{
    QTest::addColumn<FakePeer>("peer");
    QTest::addColumn<int>("requestSize");
    // The client's results as the rows fix them: 0 for a complete reply, 1 for no connection, 2
    // for a reply that is missing or cut short, 3 for a request that could not be sent.
    QTest::addColumn<int>("expected");

    QTest::newRow("reply in three pieces is read whole") << FakePeer::SplitReply << 16 << 0;
    QTest::newRow("nobody serves the name") << FakePeer::Nobody << 16 << 1;
    QTest::newRow("server gone, its socket file left") << FakePeer::GoneLeavingFile << 16 << 1;
    QTest::newRow("server keeps silent") << FakePeer::NeverReplies << 16 << 2;
    QTest::newRow("server closes without reply") << FakePeer::ClosesWithoutReply << 16 << 2;
    QTest::newRow("server closes halfway through its reply")
        << FakePeer::HalfReplyThenCloses << 16 << 2;
    // 8 MiB do not fit into the socket's buffers, so the write stalls. A request of 16 bytes would
    // fit and count as sent, although nobody reads it.
    QTest::newRow("request cannot be written") << FakePeer::NeverAccepts << (8 << 20) << 3;
}

void TestSingleLocalSocket::clientResults()
{
    QFETCH(FakePeer, peer);
    QFETCH(int, requestSize);
    QFETCH(int, expected);

    const QString name = uniqueName();
    const QVariantList replyArguments{QStringLiteral("x"), 42};
    const QByteArray reply = makeLocalSocketBlock(QStringLiteral("ACK"), replyArguments);
    int listenFd = -1;

    if (peer == FakePeer::NeverAccepts || peer == FakePeer::GoneLeavingFile) {
        // A listening socket that nobody accepts on: the kernel queues the
        // connection but the request never drains. Closed at once, it leaves
        // a file that refuses connections.
        const QByteArray path = (MAC_TEMPORARY() + name).toLocal8Bit();
        listenFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        QCOMPARE(::bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        QCOMPARE(::listen(listenFd, 4), 0);
        if (peer == FakePeer::GoneLeavingFile) {
            ::close(listenFd);
            listenFd = -1;
            QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));
        }
    } else if (peer != FakePeer::Nobody) {
        fake.reset(new QLocalServer);
        QVERIFY(fake->listen(MAC_TEMPORARY() + name));
        // These handlers run from the event loop of the test's thread, which the waiting macro
        // below keeps turning.
        connect(fake.get(), &QLocalServer::newConnection, this, [this, peer, reply] {
            QLocalSocket *socket = fake->nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, peer, reply] {
                // A request can arrive in several pieces, each with its own signal; the property
                // makes sure that it is answered once.
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                switch (peer) {
                case FakePeer::SplitReply:
                    // The first 3 bytes end inside the 8-byte length, the next 9 finish it and
                    // begin the body, and the rest starts at byte 12. The last piece leaves after
                    // 120 ms, well within the client's 600 ms.
                    socket->write(reply.left(3));
                    socket->flush();
                    // With the socket as context, the timer does nothing once the socket is gone.
                    QTimer::singleShot(60, socket, [socket, reply] {
                        socket->write(reply.mid(3, 9));
                        socket->flush();
                    });
                    QTimer::singleShot(120, socket, [socket, reply] {
                        socket->write(reply.mid(12));
                        socket->flush();
                    });
                    break;
                case FakePeer::ClosesWithoutReply:
                    socket->abort();
                    break;
                case FakePeer::HalfReplyThenCloses:
                    socket->write(reply.left(reply.size() / 2));
                    socket->flush();
                    // Closes after pending bytes have been sent, so the half reply does arrive;
                    // abort() would discard what is still queued.
                    socket->disconnectFromServer();
                    break;
                // NeverReplies ends up here: the request is taken and the connection stays open
                // without an answer.
                default:
                    break;
                }
            });
        });
    }

    ClientOutcome outcome;
    QElapsedTimer timer;
    timer.start();
    auto thread = startClient(&outcome, name, QByteArray(requestSize, 'r'), QVariantList(), 600);
    // Waits by running the event loop. Blocking on the thread instead would keep the fake server
    // on this thread from answering.
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 5000);
    // Kept open until the client is done; closed earlier, it would end the connection that is
    // meant to stall.
    if (listenFd >= 0)
        ::close(listenFd);

    QCOMPARE(outcome.result, expected);
    if (expected == 0) {
        QCOMPARE(outcome.command, QVariant(QStringLiteral("ACK")));
        QCOMPARE(outcome.arguments, replyArguments);
    } else {
        QCOMPARE(outcome.command, QVariant(QStringLiteral("untouched")));
        QCOMPARE(outcome.arguments, QVariantList{QStringLiteral("untouched")});
    }
    // One deadline for the whole exchange.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestSingleLocalSocket::operationClientKeepsResult()
{
    SingleOperationLocalClient client;
    QVERIFY(!client.senderMessageForWait(uniqueName(), QStringLiteral("x"), QVariantList(), nullptr,
                                         nullptr, 500));
    // Reading the error also resets it, so the second call gives 0.
    QCOMPARE(client.getLastError(), 1);
    QCOMPARE(client.getLastError(), 0);
}

void TestSingleLocalSocket::serverAnswersEachRequestOnce()
{
    SingleLocalServer server;
    server.setServerName(uniqueName());
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    QVERIFY(server.start());

    QStringList keys;
    for (int round = 0; round < 2; ++round) {
        // A map as the command checks that nested values, and not just strings, survive the
        // exchange.
        const QVariantMap command{{QStringLiteral("cmd"), QStringLiteral("STATE")},
                                  {QStringLiteral("round"), round}};
        ClientOutcome outcome;
        auto thread = startClient(&outcome, server.getServerName(), command,
                                  QVariantList{round, QStringLiteral("two")}, 5000);
        // The spy counts over both rounds, so the second request makes the count 2. Waiting here
        // also runs the event loop that the server needs to read the request.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), round + 1, 5000);
        const QList<QVariant> request = received.at(round);
        const QString key = request.at(0).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^Local_\\d+_\\d{17}$")).match(key).hasMatch(),
                 qPrintable(key));
        QCOMPARE(request.at(1), QVariant(command));
        QCOMPARE(request.at(2).toList(), (QVariantList{round, QStringLiteral("two")}));
        keys << key;

        // The first answer uses up the key, so the second one for the same key is refused and
        // nothing more is sent.
        QVERIFY(server.responseData(key, QStringLiteral("ACK"), QVariantList{round}));
        QVERIFY(!server.responseData(key, QStringLiteral("again"), QVariantList()));
        QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 5000);
        QCOMPARE(outcome.result, 0);
        QCOMPARE(outcome.command, QVariant(QStringLiteral("ACK")));
        QCOMPARE(outcome.arguments, QVariantList{round});
    }
    // A key of the right form that the server never gave out is refused as well.
    QVERIFY(!server.responseData(QStringLiteral("Local_1_20000101000000000"), QVariant(),
                                 QVariantList()));
}

void TestSingleLocalSocket::incompleteRequestGetsDefaultReply_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("defaultReplyExpected");

    const QByteArray whole = makeLocalSocketBlock(QStringLiteral("--stop"), QVariantList());
    // The length still announces 21 bytes of body, but only 18 of them are sent.
    QTest::newRow("length announces more than ever comes") << whole.left(whole.size() - 3) << true;
    QTest::newRow("shorter than the length field") << whole.left(5) << true;
    QTest::newRow("nothing at all") << QByteArray() << true;
    // Announces 2^30 bytes, of which 3 follow.
    QTest::newRow("length beyond any sane request")
        << QByteArray::fromHex("00000000400000000000000a00") << true;
    // Read as a signed 64-bit number this length is -1.
    QTest::newRow("negative length") << QByteArray::fromHex("ffffffffffffffff00") << true;
}

void TestSingleLocalSocket::incompleteRequestGetsDefaultReply()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, defaultReplyExpected);

    // A deadline of 400 ms for a request to arrive keeps the rows short. The reader below allows
    // 3000 ms of silence, so it is still there when the default reply comes.
    SingleLocalServer server(nullptr, 400);
    server.setServerName(uniqueName());
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    QVERIFY(server.start());

    const int fd = connectRaw(server.getServerName());
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, sent.constData(), size_t(sent.size())), ssize_t(sent.size()));
    QByteArray reply;
    // The blocking read gets its own thread because the server needs this one's event loop. The
    // lambda refers to local variables, so it must have finished before they go out of scope.
    std::unique_ptr<QThread> reader(QThread::create([&] { reply = readRaw(fd, 3000); }));
    reader->start();
    QTRY_VERIFY_WITH_TIMEOUT(reader->isFinished(), 5000);
    ::close(fd);
    QCOMPARE(reply.toHex(), defaultReplyExpected ? defaultReplyBlock().toHex() : QByteArray());
    // A request that did not arrive whole is answered by the server itself and never announced to
    // its user.
    QCOMPARE(received.count(), 0);

    // The server goes on serving.
    ClientOutcome outcome;
    auto thread =
        startClient(&outcome, server.getServerName(), QStringLiteral("next"), QVariantList(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
    QVERIFY(server.responseData(received.at(0).at(0).toString(), QStringLiteral("ok"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 3000);
    QCOMPARE(outcome.result, 0);
}

void TestSingleLocalSocket::exitAnswersPendingRequests()
{
    SingleLocalServer server;
    server.setServerName(uniqueName());
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    QSignalSpy finished(&server, &SingleLocalServer::finished);
    QVERIFY(server.start());

    ClientOutcome first, second;
    auto one = startClient(&first, server.getServerName(), QStringLiteral("a"), {}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 5000);
    // Started after the first request has been received, so the order in the spy is fixed and
    // entry 0 is the request of the first client.
    auto two = startClient(&second, server.getServerName(), QStringLiteral("b"), {}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 5000);

    server.exit();
    // Checked without running the event loop, so the signal has to be emitted before exit()
    // returns.
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(one->isFinished() && two->isFinished(), 5000);
    for (const ClientOutcome *outcome : {&first, &second}) {
        // For the client the default reply is a normal exchange with result 0; only the command -1
        // tells it that nobody answered.
        QCOMPARE(outcome->result, 0);
        QCOMPARE(outcome->command, QVariant(QStringLiteral("-1")));
        QCOMPARE(outcome->arguments, QVariantList());
    }
    // The pending requests were dropped with the exit, so an answer that comes later finds no key.
    QVERIFY(!server.responseData(received.at(0).at(0).toString(), QStringLiteral("late"), {}));
    QVERIFY(!QFile::exists(MAC_TEMPORARY() + server.getServerName()));
}

void TestSingleLocalSocket::idlePeersDoNotHoldOthers()
{
    const QString name = uniqueName();
    SingleOperationLocalServer server; // the deadline every user gets
    QVERIFY(server.openServer(name));
    // openServer() may return before the server is listening, so the test waits for the socket
    // file to appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(MAC_TEMPORARY() + name), 3000);
    connect(&server, &SingleOperationLocalServer::requestData, &server,
            [&server](const QString &key, const QVariant &command, const QVariantList &) {
                server.svrResponseData(key, QStringLiteral("ACK:") + command.toString(), {});
            });

    // Two peers that say nothing, one stuck inside the length, one inside
    // the body; the kernel hands them to the server before the stop request.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    const QByteArray block = makeLocalSocketBlock(QStringLiteral("never"), QVariantList());
    // With an 8-byte length field, 3 bytes stop inside the length and 12 bytes stop 4 bytes into
    // the body.
    for (const QByteArray &sent : {QByteArray(), QByteArray(), block.left(3), block.left(12)}) {
        idle.emplace_back(new QLocalSocket);
        idle.back()->connectToServer(MAC_TEMPORARY() + name);
        QVERIFY(idle.back()->waitForConnected(3000));
        if (!sent.isEmpty()) {
            idle.back()->write(sent);
            // The partial bytes must have left before the next peer connects, so that the server
            // meets them ahead of the stop request.
            QVERIFY(idle.back()->waitForBytesWritten(3000));
        }
    }

    QElapsedTimer timer;
    timer.start();
    SingleOperationLocalClient client;
    QVariant reply;
    // The client waits up to 8 s, longer than the idle deadline, so a server that handled its
    // peers one after another would be caught by the time check below.
    QVERIFY(client.senderMessageForWait(name, QStringLiteral("--stop"), {}, &reply, nullptr, 8000));
    QCOMPARE(reply, QVariant(QStringLiteral("ACK:--stop")));
    // Well inside the 5 s deadline that each idle peer gets, so none held it.
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
    // The idle peers are still connected, so the quick answer did not come from dropping them.
    for (const auto &socket : idle)
        QCOMPARE(socket->state(), QLocalSocket::ConnectedState);
}

void TestSingleLocalSocket::connectionsBeyondTheCapAreClosed()
{
    SingleLocalServer server(nullptr, 2000);
    server.setServerName(uniqueName());
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    QVERIFY(server.start());

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Runs up to and including the cap, which opens one connection too many; the last one is the
    // one to be closed.
    for (int i = 0; i <= SingleLocalServer::kMaxReadingConnections; ++i) {
        idle.emplace_back(new QLocalSocket);
        idle.back()->connectToServer(MAC_TEMPORARY() + server.getServerName());
        QVERIFY(idle.back()->waitForConnected(3000));
    }
    QLocalSocket *extra = idle.back().get();
    // The limit of 1500 ms lies below the server's 2000 ms deadline, so the connection was closed
    // because of the cap and not because its time ran out.
    QTRY_COMPARE_WITH_TIMEOUT(extra->state(), QLocalSocket::UnconnectedState, 1500);
    for (int i = 0; i < SingleLocalServer::kMaxReadingConnections; ++i)
        QCOMPARE(idle.at(size_t(i))->state(), QLocalSocket::ConnectedState);

    // Their deadline frees the places for the next request.
    for (const auto &socket : idle)
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QLocalSocket::UnconnectedState, 5000);
    ClientOutcome outcome;
    auto thread = startClient(&outcome, server.getServerName(), QStringLiteral("next"), {}, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
    QVERIFY(server.responseData(received.at(0).at(0).toString(), QStringLiteral("ok"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 3000);
    QCOMPARE(outcome.result, 0);
}

void TestSingleLocalSocket::staleSocketFileDoesNotBlock()
{
    const QString name = uniqueName();
    {
        // What a process that died while listening leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const QByteArray path = (MAC_TEMPORARY() + name).toLocal8Bit();
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        // Binding creates the socket file and closing the descriptor does not remove it, so the
        // name is taken while nobody listens on it.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));
    }

    SingleLocalServer server;
    server.setServerName(name);
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    // Binding to an existing file fails, so the start can succeed only if the server clears the
    // dead file away first.
    QVERIFY(server.start());
    ClientOutcome outcome;
    auto thread = startClient(&outcome, name, QStringLiteral("hello"), {}, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
    QVERIFY(server.responseData(received.at(0).at(0).toString(), QStringLiteral("hi"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 3000);
    QCOMPARE(outcome.result, 0);
}

void TestSingleLocalSocket::secondServerOnLiveNameIsRefused()
{
    SingleOperationLocalServer first;
    const QString name = uniqueName();
    QVERIFY(first.openServer(name));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(MAC_TEMPORARY() + name), 3000);
    connect(&first, &SingleOperationLocalServer::requestData, &first,
            [&first](const QString &key, const QVariant &command, const QVariantList &) {
                first.svrResponseData(key, QStringLiteral("first:") + command.toString(), {});
            });

    SingleOperationLocalServer second;
    QSignalSpy stopped(&second, &SingleOperationLocalServer::socketStop);
    // Opening reports success even though the name is taken; the refusal comes later, through
    // socketStop and the error text.
    QVERIFY(second.openServer(name));
    QVERIFY(stopped.wait(5000));
    QCOMPARE(second.getLastError(), QStringLiteral("Server Opend !!"));
    // Reading the error text clears it, as with the client's error number.
    QCOMPARE(second.getLastError(), QString());

    SingleOperationLocalClient client;
    QVariant reply;
    // The answer comes from the first server, so the refused one has neither removed nor replaced
    // its socket file.
    QVERIFY(client.senderMessageForWait(name, QStringLiteral("who"), {}, &reply, nullptr, 3000));
    QCOMPARE(reply, QVariant(QStringLiteral("first:who")));
}

void TestSingleLocalSocket::peerOfOtherUserIsRefused_data()
{
    QTest::addColumn<bool>("openSocketFile");
    QTest::addColumn<int>("expectedChildExit");

    // Exit codes of the child: 10 could not connect, 11 closed without a
    // reply, 12 got a reply.
    QTest::newRow("socket file admits only its owner") << false << 10;
    QTest::newRow("file opened to all, the uid check refuses") << true << 11;
}

void TestSingleLocalSocket::peerOfOtherUserIsRefused()
{
    QFETCH(bool, openSocketFile);
    QFETCH(int, expectedChildExit);
    // Only root can switch the child to another user.
    if (::geteuid() != 0)
        QSKIP("needs root to run a peer of another user");

    SingleLocalServer server;
    server.setServerName(uniqueName());
    QSignalSpy received(&server, &SingleLocalServer::receiveData);
    QVERIFY(server.start());
    const QByteArray path = (MAC_TEMPORARY() + server.getServerName()).toLocal8Bit();
    struct stat st;
    QCOMPARE(::stat(path.constData(), &st), 0);
    // No permission bit may be set for the group or for others.
    QCOMPARE(int(st.st_mode & 0077), 0);
    if (openSocketFile)
        QCOMPARE(::chmod(path.constData(), 0777), 0);

    // Built before the fork, as is the path, because the child may not allocate memory: another
    // thread could have held the allocator's lock at that moment.
    const QByteArray block = makeLocalSocketBlock(QStringLiteral("--stop"), QVariantList());
    const pid_t child = ::fork();
    // In the child the group is changed before the user, since after giving up root it could no
    // longer change the group. It leaves through _exit() so that the parent's buffers and exit
    // handlers are not run a second time.
    if (child == 0) {
        // Only plain system calls here: the parent has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(20);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(10);
        // The server may have closed the connection before the write; that failure counts as a
        // refusal without a reply.
        if (::write(fd, block.constData(), size_t(block.size())) != ssize_t(block.size()))
            ::_exit(11);
        pollfd pfd = {fd, POLLIN, 0};
        char byte;
        // A closed connection makes read() return 0, so only a byte that really arrived leads to
        // exit code 12.
        if (::poll(&pfd, 1, 3000) > 0 && ::read(fd, &byte, 1) == 1)
            ::_exit(12);
        ::_exit(11);
    }
    QVERIFY(child > 0);
    int status = 0;
    bool reaped = false;
    // Polls without blocking so that the server on this thread can keep working. The flag
    // remembers success, because the macro may evaluate the condition again and waitpid() fails
    // for a child already collected.
    auto reap = [&] { return reaped || (reaped = ::waitpid(child, &status, WNOHANG) == child); };
    QTRY_VERIFY_WITH_TIMEOUT(reap(), 5000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), expectedChildExit);
    QCOMPARE(received.count(), 0);
}

void TestSingleLocalSocket::operationServerRelaysAndStops()
{
    const QString name = uniqueName();
    SingleOperationLocalServer server(nullptr, 2000);
    QSignalSpy finished(&server, &SingleOperationLocalServer::socketFinished);
    QVERIFY(server.openServer(name));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(MAC_TEMPORARY() + name), 3000);

    QString heldKey;
    connect(&server, &SingleOperationLocalServer::requestData, &server,
            [&](const QString &key, const QVariant &command, const QVariantList &arguments) {
                // Keeps the key and gives no answer, which leaves the request pending until the
                // server is closed.
                if (command == QVariant(QStringLiteral("hold"))) {
                    heldKey = key;
                    return;
                }
                // Reversing the arguments shows that the reply was built from what the handler
                // received: 1, 2, 3 comes back as 3, 2, 1.
                QVariantList reversed(arguments.rbegin(), arguments.rend());
                server.svrResponseData(key, QStringLiteral("re:") + command.toString(), reversed);
            });

    SingleOperationLocalClient client;
    QVariant replyCommand;
    QVariantList replyArguments;
    QVERIFY(client.senderMessageForWait(name, QStringLiteral("ping"), {1, 2, 3}, &replyCommand,
                                        &replyArguments, 5000));
    QCOMPARE(client.getLastError(), 0);
    QCOMPARE(replyCommand, QVariant(QStringLiteral("re:ping")));
    QCOMPARE(replyArguments, (QVariantList{3, 2, 1}));

    // A request still unanswered when the server closes gets the default.
    ClientOutcome held;
    auto thread = startClient(&held, name, QStringLiteral("hold"), {}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!heldKey.isEmpty(), 5000);
    server.closeServer();
    // The wait needs a signal that arrives after it starts, so socketFinished must not be emitted
    // before closeServer() returns.
    QVERIFY(finished.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 5000);
    QCOMPARE(held.result, 0);
    QCOMPARE(held.command, QVariant(QStringLiteral("-1")));

    // A closed server object still reports itself as running and refuses to open again, so one
    // object is good for one run.
    QVERIFY(server.isSvrRunning());
    QVERIFY(!server.openServer(name));
    QVERIFY(!client.senderMessageForWait(name, QStringLiteral("ping"), {}, nullptr, nullptr, 500));
    // Nobody serves the name any more, so the client gets the same error 1 as for a name that
    // never existed.
    QCOMPARE(client.getLastError(), 1);
}

QTEST_GUILESS_MAIN(TestSingleLocalSocket)
#include "tst_singlelocalsocket.moc"
