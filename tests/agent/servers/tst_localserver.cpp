#include "ConsoleLinkFrame.h"
#include "LocalIpcNames.h"
#include "LocalListener.h"
#include "LocalServer.h"
#include "LocalServerControlThread.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const QByteArray EXIT_RESPONSE = QByteArray::fromHex("000000000000000d0000000a0000000004002d0031");

QString endpoint()
{
    return MAC_TEMPORARY() + LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME;
}

// Between an accept and the next listen, and before the server thread has
// started, there is no endpoint: a console tries again, as a real one does.
std::unique_ptr<QLocalSocket> connectConsole()
{
    auto socket = std::make_unique<QLocalSocket>();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        socket->connectToServer(endpoint());
        if (socket->waitForConnected(1000))
            return socket;
        socket->abort();
        QTest::qWait(20);
    }
    return nullptr;
}

// Waits, bounded, until count bytes are buffered or the peer has gone.
bool waitForBytes(QLocalSocket &socket, qint64 count, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (socket.bytesAvailable() < count && timer.elapsed() < timeoutMs) {
        if (!socket.waitForReadyRead(int(timeoutMs - timer.elapsed())))
            break;
    }
    return socket.bytesAvailable() >= count;
}

ConsoleLinkFrame::Outcome readReply(QLocalSocket &socket, QVariant *id, QVariantList *list)
{
    waitForBytes(socket, ConsoleLinkFrame::kHeaderSize);
    const std::atomic<bool> stop{false};
    ConsoleLinkFrame::Timing timing;
    timing.stepMs = 2000;
    timing.deadlineMs = 5000;
    return ConsoleLinkFrame::read(&socket, stop, id, list, timing);
}

// One local console server in its own thread, as the server control object
// runs it, with short waits for the rest of a frame.
struct RunningServer
{
    explicit RunningServer(int stepMs = 300, int deadlineMs = 1500,
                           LocalServer::Limits limits = LocalServer::Limits())
    {
        thread = new LocalServerControlThread;
        ConsoleLinkFrame::Timing timing;
        timing.stepMs = stepMs;
        timing.deadlineMs = deadlineMs;
        thread->setReadTiming(timing);
        thread->setLimits(limits);
        thread->initServer(LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME);
        thread->moveToThread(thread);
        requests =
            std::make_unique<QSignalSpy>(thread, &LocalServerControlThread::signalAcceptRequest);
        counts = std::make_unique<QSignalSpy>(
            thread, &LocalServerControlThread::signalNotiryConnectedLocalSock);
        finished = std::make_unique<QSignalSpy>(thread, &LocalServerControlThread::serverFinished);
        QObject::connect(thread, &LocalServerControlThread::signalNotiryConnectedLocalSock, &events,
                         [this](int count) { order << QString::number(count); });
        QObject::connect(thread, &LocalServerControlThread::signalDisconnectedLocalSock, &events,
                         [this] { order << QStringLiteral("disconnected"); });
        thread->start();
    }
    ~RunningServer() { stop(); }

    void stop()
    {
        if (!thread)
            return;
        thread->quit();
        thread->wait(10000);
        delete thread;
        thread = nullptr;
    }

    bool reply(const QString &key, const QVariant &id, const QVariantList &list,
               bool stopAfter = false)
    {
        bool result = false;
        QMetaObject::invokeMethod(thread, stopAfter ? "sendResponseStop" : "sendResponse",
                                  Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, result),
                                  Q_ARG(QString, key), Q_ARG(QVariant, id),
                                  Q_ARG(QVariantList, list));
        return result;
    }

    void setLogon(const QString &key)
    {
        QMetaObject::invokeMethod(thread, "setLogonConnection", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, key));
    }

    int lastCount() const { return counts->isEmpty() ? -1 : counts->last().at(0).toInt(); }

    LocalServerControlThread *thread = nullptr;
    std::unique_ptr<QSignalSpy> requests;
    std::unique_ptr<QSignalSpy> counts;
    std::unique_ptr<QSignalSpy> finished;
    QObject events;
    QStringList order;
};

} // namespace

class tst_LocalServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void connectionKey();
    void repliesGoToTheirOwnConnection();
    void exitResponse_data();
    void exitResponse();
    void slowSenderMeetsTheDeadline();
    void hostileFrameClosesTheConnection();
    void exitWithThreeClients();
    void lastCloseSignalsCountThenDisconnect();
    void consoleClosesWhileFrameAwaited();
    void idleBeforeLogonIsClosed();
    void frameCapFollowsTheLogon();
    void connectionsAreCapped();
    void anotherUserHoldsASmallShareBeforeItsLogon();
    void refusedLogonKeepsItsPlaceUntilAnswered();
    void logonAwaitingItsCheckGivesItsPlace();
    void overlongSocketPathIsAnError();
    void acceptWithoutDescriptorsKeepsTheEndpoint();
    void listenQueueIsTheSystemsLongest();

private:
    QTemporaryDir root{QStringLiteral("/tmp/ls-XXXXXX")};
};

void tst_LocalServer::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    QVERIFY(endpoint().toUtf8().size() < 108);
}

void tst_LocalServer::connectionKey()
{
    LocalServer server;
    const QString key = server.createClientSockKey(7, 1000);
    const QRegularExpression form(QStringLiteral("^Local_7_(\\d{17})_u1000$"));
    const auto match = form.match(key);
    QVERIFY2(match.hasMatch(), qPrintable(key));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMddhhmmsszzz");
    QVERIFY(qAbs(stamp.msecsTo(QDateTime::currentDateTime())) < 5000);
    // The descriptor is taken without its sign.
    QVERIFY(server.createClientSockKey(-1, 0).startsWith(QStringLiteral("Local_4294967295_")));
}

void tst_LocalServer::repliesGoToTheirOwnConnection()
{
    RunningServer server;
    std::vector<std::unique_ptr<QLocalSocket>> consoles;
    for (int i = 0; i < 3; ++i) {
        consoles.push_back(connectConsole());
        QVERIFY(consoles.back());
        QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), i + 1, 5000);
    }
    for (int i = 0; i < 3; ++i)
        consoles[i]->write(ConsoleLinkFrame::encode(i + 1, {QStringLiteral("request %1").arg(i)}));
    for (auto &console : consoles)
        QVERIFY(console->waitForBytesWritten(3000));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 3, 5000);

    QMap<int, QString> keyOfConsole;
    for (const QList<QVariant> &request : *server.requests) {
        const int console = request.at(1).toInt() - 1;
        QCOMPARE(request.at(2).toList(), QVariantList{QStringLiteral("request %1").arg(console)});
        QCOMPARE(request.at(3).value<QHostAddress>(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(request.at(0).toString().startsWith(QStringLiteral("Local_")));
        keyOfConsole.insert(console, request.at(0).toString());
    }
    QCOMPARE(QSet<QString>(keyOfConsole.begin(), keyOfConsole.end()).size(), 3);

    // Answered out of order, each reply reaches the console that asked.
    for (int console : {2, 0, 1})
        QVERIFY(server.reply(keyOfConsole[console], 10 * (console + 1), {keyOfConsole[console]}));
    for (int i = 0; i < 3; ++i) {
        QVariant id;
        QVariantList list;
        QCOMPARE(readReply(*consoles[i], &id, &list), ConsoleLinkFrame::Outcome::Complete);
        QCOMPARE(id, QVariant(10 * (i + 1)));
        QCOMPARE(list, QVariantList{keyOfConsole[i]});
    }

    // After its reply a connection is read again.
    consoles[0]->write(ConsoleLinkFrame::encode(0, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 4, 5000);
    QCOMPARE(server.requests->last().at(0).toString(), keyOfConsole[0]);

    // A key of another server or of no connection writes nothing.
    QVERIFY(!server.reply(QStringLiteral("REMOTE_1_2_3"), 0, {}));
    QVERIFY(server.reply(QStringLiteral("Local_99_1"), 0, {}, true));

    // Replying and closing ends that connection only.
    QVERIFY(server.reply(keyOfConsole[0], 0, {}, true));
    QTRY_VERIFY_WITH_TIMEOUT(consoles[0]->state() == QLocalSocket::UnconnectedState ||
                                 consoles[0]->bytesAvailable() > 0,
                             5000);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 2, 5000);
}

void tst_LocalServer::exitResponse_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("too short") << QByteArray::fromHex("0000000000");
    QByteArray cut = ConsoleLinkFrame::encode(0, {QString(40, QLatin1Char('a'))});
    cut.chop(10);
    QTest::newRow("rest never arrives") << cut;
}

// The console gets the exit response, and the connection, whose next frame
// could not be found, is closed.
void tst_LocalServer::exitResponse()
{
    QFETCH(QByteArray, request);
    RunningServer server;
    auto console = connectConsole();
    QVERIFY(console);
    console->write(request);
    QVERIFY(waitForBytes(*console, EXIT_RESPONSE.size()));
    QCOMPARE(console->readAll().toHex(), EXIT_RESPONSE.toHex());
    QTRY_COMPARE_WITH_TIMEOUT(console->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(server.requests->count(), 0);
}

// A frame in two parts with a pause shorter than a step is read whole; a
// sender that keeps every step alive is still cut off at the deadline.
void tst_LocalServer::slowSenderMeetsTheDeadline()
{
    RunningServer server;
    auto console = connectConsole();
    QVERIFY(console);
    const QByteArray frame = ConsoleLinkFrame::encode(3, {QString(20, QLatin1Char('b'))});
    console->write(frame.left(12));
    console->waitForBytesWritten(1000);
    QTest::qWait(100); // the pause between the parts is the point here
    console->write(frame.mid(12));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
    QCOMPARE(server.requests->at(0).at(1), QVariant(3));

    auto slow = connectConsole();
    QVERIFY(slow);
    const QByteArray big = ConsoleLinkFrame::encode(0, {QString(500, QLatin1Char('c'))});
    QElapsedTimer timer;
    timer.start();
    int sent = 0;
    while (slow->bytesAvailable() == 0 && sent < big.size() && timer.elapsed() < 6000) {
        slow->write(big.mid(sent, 1));
        ++sent;
        slow->waitForBytesWritten(100);
        slow->waitForReadyRead(100);
    }
    QVERIFY(waitForBytes(*slow, EXIT_RESPONSE.size()));
    QCOMPARE(slow->readAll(), EXIT_RESPONSE);
    QVERIFY2(timer.elapsed() < 3500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(sent < big.size());
    QCOMPARE(server.requests->count(), 1);
}

void tst_LocalServer::hostileFrameClosesTheConnection()
{
    RunningServer server;
    auto console = connectConsole();
    QVERIFY(console);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);
    console->write(QByteArray::fromHex("000000000000000d"
                                       "000000020000000000"
                                       "7fffffff"));
    QVERIFY(waitForBytes(*console, EXIT_RESPONSE.size()));
    QCOMPARE(console->read(EXIT_RESPONSE.size()), EXIT_RESPONSE);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(console->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(server.requests->count(), 0);
}

void tst_LocalServer::exitWithThreeClients()
{
    RunningServer server;
    std::vector<std::unique_ptr<QLocalSocket>> consoles;
    for (int i = 0; i < 3; ++i) {
        consoles.push_back(connectConsole());
        QVERIFY(consoles.back());
        QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), i + 1, 5000);
    }
    server.stop();
    for (auto &console : consoles) {
        QVERIFY(waitForBytes(*console, EXIT_RESPONSE.size()));
        QCOMPARE(console->readAll(), EXIT_RESPONSE);
        QTRY_COMPARE_WITH_TIMEOUT(console->state(), QLocalSocket::UnconnectedState, 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 0, 5000);
    QVERIFY(!server.order.contains(QStringLiteral("disconnected")));
    QTRY_VERIFY_WITH_TIMEOUT(server.finished->count() >= 1, 5000);
    // The endpoint is gone with the server.
    QLocalSocket late;
    late.connectToServer(endpoint());
    QVERIFY(!late.waitForConnected(500));
}

void tst_LocalServer::lastCloseSignalsCountThenDisconnect()
{
    RunningServer server;
    auto first = connectConsole();
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);
    auto second = connectConsole();
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 2, 5000);
    first->disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);
    QVERIFY(!server.order.contains(QStringLiteral("disconnected")));
    second->disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(server.order.size(), 5, 5000);
    QCOMPARE(server.order, QStringList({"1", "2", "1", "0", "disconnected"}));
}

// The wait for the rest of a frame ends with the console; the connection is
// released afterwards and nothing is written.
void tst_LocalServer::consoleClosesWhileFrameAwaited()
{
    RunningServer server(3000, 8000);
    auto console = connectConsole();
    QVERIFY(console);
    QByteArray frame = ConsoleLinkFrame::encode(0, {QString(40, QLatin1Char('a'))});
    console->write(frame.left(20));
    console->waitForBytesWritten(1000);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);
    QElapsedTimer timer;
    timer.start();
    console->disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(server.order.size(), 3, 5000);
    QCOMPARE(server.order, QStringList({"1", "0", "disconnected"}));
    QVERIFY(timer.elapsed() < 3000);
    QCOMPARE(server.requests->count(), 0);

    // The server still serves the next console.
    auto next = connectConsole();
    QVERIFY(next);
    next->write(ConsoleLinkFrame::encode(5, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
}

// Until it is logged on, a connection must send a complete request within
// the request time-out of its accept or its last reply; the logged-on one
// may stay idle.
void tst_LocalServer::idleBeforeLogonIsClosed()
{
    LocalServer::Limits limits;
    limits.requestTimeoutMs = 600;
    RunningServer server(300, 1500, limits);
    auto idle = connectConsole();
    auto console = connectConsole();
    QVERIFY(idle && console);
    console->write(ConsoleLinkFrame::encode(1, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
    const QString key = server.requests->at(0).at(0).toString();
    server.setLogon(key);
    QVERIFY(server.reply(key, 1, {}));
    QTRY_COMPARE_WITH_TIMEOUT(idle->state(), QLocalSocket::UnconnectedState, 3000);
    QTest::qWait(1000); // idle past the time-out on purpose
    QCOMPARE(console->state(), QLocalSocket::ConnectedState);
    console->write(ConsoleLinkFrame::encode(2, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 2, 5000);
}

void tst_LocalServer::frameCapFollowsTheLogon()
{
    RunningServer server;
    auto console = connectConsole();
    QVERIFY(console);
    console->write(ConsoleLinkFrame::encode(1, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
    const QString key = server.requests->at(0).at(0).toString();
    QVERIFY(server.reply(key, 1, {}));
    QVERIFY(waitForBytes(*console, 8));
    console->readAll();
    const QByteArray large = ConsoleLinkFrame::encode(2, {QString(40 * 1024, QLatin1Char('x'))});
    QVERIFY(large.size() > ConsoleLinkFrame::kMaxLengthBeforeLogon);

    // Logged on, the large frame is taken.
    server.setLogon(key);
    console->write(large);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 2, 5000);
    QCOMPARE(server.requests->at(1).at(1), QVariant(2));

    // Not logged on, it is refused unread and the connection closed.
    auto other = connectConsole();
    QVERIFY(other);
    other->write(large);
    QVERIFY(waitForBytes(*other, EXIT_RESPONSE.size()));
    QCOMPARE(other->read(EXIT_RESPONSE.size()), EXIT_RESPONSE);
    QTRY_COMPARE_WITH_TIMEOUT(other->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(server.requests->count(), 2);
}

// Beyond the caps a connection is closed at once; the endpoint stays.
void tst_LocalServer::connectionsAreCapped()
{
    LocalServer::Limits limits;
    limits.maxConnections = 3;
    limits.maxConnectionsPerUser = 2;
    RunningServer server(300, 1500, limits);
    std::vector<std::unique_ptr<QLocalSocket>> consoles;
    for (int i = 0; i < 4; ++i) {
        consoles.push_back(connectConsole());
        QVERIFY(consoles.back());
    }
    QTRY_COMPARE_WITH_TIMEOUT(consoles[2]->state(), QLocalSocket::UnconnectedState, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(consoles[3]->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(server.lastCount(), 2);
    consoles[0]->disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);
    auto next = connectConsole();
    QVERIFY(next);
    next->write(ConsoleLinkFrame::encode(7, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
}

// Before its logon another user holds only its small share; a connection
// that logs on leaves room for another, and root is not held to the share.
void tst_LocalServer::anotherUserHoldsASmallShareBeforeItsLogon()
{
    if (::geteuid() != 0)
        QSKIP("needs root to connect as another user");
    for (QString dir = endpoint(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(QFileInfo(dir).path()).constData(), 0755);
    LocalServer::Limits limits;
    limits.maxConnections = 16;
    limits.maxConnectionsPerUser = 6;
    limits.maxBeforeLogonPerUser = 2;
    // Silent connections stay for the whole test: only the share may end one.
    RunningServer server(300, 60000, limits);
    // Listening first: the user is changed for the whole process.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(endpoint()), 5000);
    // The whole process takes the other user's id while each connection is
    // admitted, so the server cannot tell the other user from itself by
    // asking for its own id at that moment.
    auto asNobody = [&server](int admittedBefore, bool expectAdmitted) {
        if (::seteuid(65534) != 0)
            return std::unique_ptr<QLocalSocket>();
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(endpoint());
        bool settled = socket->waitForConnected(5000);
        if (settled && expectAdmitted)
            settled =
                QTest::qWaitFor([&] { return server.lastCount() == admittedBefore + 1; }, 10000);
        else if (settled)
            settled = QTest::qWaitFor(
                [&] { return socket->state() == QLocalSocket::UnconnectedState; }, 10000);
        ::seteuid(0);
        return settled ? std::move(socket) : nullptr;
    };
    std::vector<std::unique_ptr<QLocalSocket>> nobody;
    for (int i = 0; i < 3; ++i) {
        nobody.push_back(asNobody(i, i < 2));
        QVERIFY2(nobody.back(), qPrintable(QStringLiteral("connection %1").arg(i + 1)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(nobody[2]->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(server.lastCount(), 2);
    std::vector<std::unique_ptr<QLocalSocket>> root;
    for (int i = 0; i < 3; ++i) {
        root.push_back(connectConsole()); // root's are not held to the share
        QVERIFY(root.back());
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 5, 5000);

    nobody[0]->write(ConsoleLinkFrame::encode(7, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
    server.setLogon(server.requests->first().at(0).toString());
    nobody[2] = asNobody(5, true);
    QVERIFY(nobody[2]);
}

// A connection whose logon was refused keeps its place while the paced
// reply is held: it has not had its answer, and a new user takes the place
// of one only once that reply has left.
void tst_LocalServer::refusedLogonKeepsItsPlaceUntilAnswered()
{
    if (::geteuid() != 0)
        QSKIP("needs root to connect as other users");
    for (QString dir = endpoint(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(QFileInfo(dir).path()).constData(), 0755);
    LocalServer::Limits limits;
    // Three places for users other than root, all of one user's.
    limits.maxConnections = 4;
    limits.maxConnectionsPerUser = 4;
    limits.maxBeforeLogonPerUser = 3;
    RunningServer server(300, 60000, limits);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(endpoint()), 5000);
    const auto asUser = [](uid_t uid) {
        auto socket = std::make_unique<QLocalSocket>();
        if (::seteuid(uid) != 0)
            return socket;
        socket->connectToServer(endpoint());
        socket->waitForConnected(5000);
        ::seteuid(0);
        return socket;
    };
    std::vector<std::unique_ptr<QLocalSocket>> guesser;
    for (int i = 0; i < 3; ++i) {
        guesser.push_back(asUser(65534));
        QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), i + 1, 5000);
        // Each sends its logon, so none is a silent one.
        guesser.back()->write(ConsoleLinkFrame::encode(7, {}));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), i + 1, 5000);
    }
    // All three refused, their replies still held: the new user is refused.
    for (const QList<QVariant> &request : *server.requests)
        QMetaObject::invokeMethod(server.thread, "setLogonAnswered", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, request.at(0).toString()),
                                  Q_ARG(QString, QString()), Q_ARG(bool, true));
    const QString first = server.requests->first().at(0).toString();
    auto early = asUser(65533);
    QTRY_COMPARE_WITH_TIMEOUT(early->state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(server.lastCount(), 3);
    QCOMPARE(guesser[0]->state(), QLocalSocket::ConnectedState);

    QVERIFY(server.reply(first, 7, {}));
    auto late = asUser(65533);
    QTRY_COMPARE_WITH_TIMEOUT(guesser[0]->state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(late->state(), QLocalSocket::ConnectedState);
}

// A logon whose password check has not ended, half a second after it came,
// gives its place to a new user as a silent connection would: the check goes
// with it.
void tst_LocalServer::logonAwaitingItsCheckGivesItsPlace()
{
    if (::geteuid() != 0)
        QSKIP("needs root to connect as other users");
    for (QString dir = endpoint(); dir.size() > 1; dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(QFileInfo(dir).path()).constData(), 0755);
    LocalServer::Limits limits;
    limits.maxConnections = 4;
    limits.maxConnectionsPerUser = 4;
    limits.maxBeforeLogonPerUser = 3;
    RunningServer server(300, 60000, limits);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(endpoint()), 5000);
    const auto asUser = [](uid_t uid) {
        auto socket = std::make_unique<QLocalSocket>();
        if (::seteuid(uid) != 0)
            return socket;
        socket->connectToServer(endpoint());
        socket->waitForConnected(5000);
        ::seteuid(0);
        return socket;
    };
    std::vector<std::unique_ptr<QLocalSocket>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(asUser(65534));
        QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), i + 1, 5000);
        waiting.back()->write(ConsoleLinkFrame::encode(7, {}));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), i + 1, 5000);
    }
    // A new user tries until the oldest has waited its half second.
    std::vector<std::unique_ptr<QLocalSocket>> tries;
    QTRY_VERIFY_WITH_TIMEOUT(
        (tries.push_back(asUser(65533)), waiting[0]->state() == QLocalSocket::UnconnectedState),
        10000);
    QCOMPARE(waiting[1]->state(), QLocalSocket::ConnectedState);
    QCOMPARE(waiting[2]->state(), QLocalSocket::ConnectedState);
    QCOMPARE(tries.back()->state(), QLocalSocket::ConnectedState);
}

void tst_LocalServer::overlongSocketPathIsAnError()
{
    LocalServer server;
    server.setServerName(QString(120, QLatin1Char('n')));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not listen: the socket path .* "
                                                          "bytes long; the limit is 107"));
    QVERIFY(!server.start());
}

// Out of descriptors, the waiting peer is closed and the endpoint goes on
// listening; once descriptors are free, the next console is served.
void tst_LocalServer::acceptWithoutDescriptorsKeepsTheEndpoint()
{
    RunningServer server;
    auto first = connectConsole();
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(server.lastCount(), 1, 5000);

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    // Only the console's own socket fits: the server's accept has none.
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowestFree + 1);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    QLocalSocket starved;
    starved.connectToServer(endpoint());
    const bool connected = starved.waitForConnected(2000);
    QTRY_VERIFY_WITH_TIMEOUT(starved.state() == QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(connected);
    QCOMPARE(server.lastCount(), 1);

    auto next = connectConsole();
    QVERIFY(next);
    next->write(ConsoleLinkFrame::encode(9, {}));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests->count(), 1, 5000);
}

// Peers that reconnect as soon as they are closed keep the listen queue
// full while the server thread is busy; a console's connect must still find
// a place in it rather than fail at once.
void tst_LocalServer::listenQueueIsTheSystemsLongest()
{
    QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
    QVERIFY(limit.open(QIODevice::ReadOnly));
    const int longest = limit.readAll().trimmed().toInt();
    if (longest < 128)
        QSKIP("the system's longest listen queue is that of the fault");
    const int peers = std::min(longest, 300);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("queue"));
    LocalListener listener;
    QVERIFY2(listener.listen(path), qPrintable(listener.errorString()));
    // No event loop runs: nothing is accepted, every peer waits in the queue.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    std::vector<int> waiting;
    int refused = 0;
    for (int i = 0; i < peers; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        waiting.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ++refused;
    }
    for (const int fd : waiting)
        ::close(fd);
    QVERIFY2(refused == 0, qPrintable(QStringLiteral("%1 of %2 connects refused with a queue "
                                                     "of at most %3")
                                          .arg(refused)
                                          .arg(peers)
                                          .arg(longest)));
}

QTEST_GUILESS_MAIN(tst_LocalServer)
#include "tst_localserver.moc"
