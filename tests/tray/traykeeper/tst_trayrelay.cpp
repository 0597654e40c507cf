// The daemon between the agent and the tray icon: the agent's notices become
// pipe frames byte for byte, the tray icon's requests become agent requests,
// and the agent's OS shutdown request runs the system's shutdown command.

#include "FakeTrayAgent.h"
#include "FifoFrame.h"
#include "SingleOperationLocalClient.h"
#include "TrayConstants.h"
#include "TraykeeperFixture.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Tests both directions of the relay with a scripted agent on the local sockets and a raw peer on
// the pipes. init() sets up the agent, the daemon and the peer afresh for each data row, and
// cleanup() takes them down. Notices go in through sendNotice(), and framesUpToSentinel() then
// ends the output with a known frame, so a test can prove that nothing else was sent. Requests
// from the tray side are written by the peer and checked against what the agent recorded and what
// the peer reads back. The helpers at the top build the expected bytes from little-endian words.
QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values) {
        char word[4];
        qToLittleEndian(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

// The leading 12 is the record's size, itself included. What the two values mean depends on the
// message id.
QByteArray pair(quint32 first, quint32 second)
{
    return words({12, first, second});
}

// In a type 3 frame the first value is the payload's length and the second the message id; in the
// type 4 frames below they are an id and a value.
QByteArray dataFrame(quint32 id, const QByteArray &payload)
{
    return frame(3, quint32(payload.size()), id, payload);
}

// 13 is three words plus the closing zero byte. For 9 bytes of text the size is 22, while the
// length word stays 9.
QByteArray eventRecord(quint32 id, const QByteArray &text)
{
    return words({quint32(13 + text.size()), id, quint32(text.size())}) + text + '\0';
}

// The command goes in last, so it wins over a KEY_COMMAND already in the values.
QVariantMap notice(const QString &command, const QVariantMap &values = {})
{
    QVariantMap map = values;
    map.insert(KEY_COMMAND, command);
    return map;
}

// The frame that the sentinel notice below becomes.
const QByteArray kSentinelFrame = frame(4, 3, 8);

} // namespace

class TestTrayRelay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noticesBecomeFrames_data();
    void noticesBecomeFrames();
    void malformedRequestsGetNoAnswer_data();
    void malformedRequestsGetNoAnswer();
    void osShutdownRequest_data();
    void osShutdownRequest();
    void stateReport_data();
    void stateReport();
    void countdownRequests_data();
    void countdownRequests();

private:
    // Sends a notice; its reply, or an invalid QVariant when none came.
    QVariant sendNotice(const QVariant &request, int timeoutMs = 3000);
    // What the peer gets up to and including the sentinel notice's frame.
    QByteArray framesUpToSentinel();

    std::unique_ptr<TraykeeperFixture> fixture;
    std::unique_ptr<RawTrayPeer> peer;
    // Null in tests that play an absent agent, so check it before use once a test may have reset
    // it.
    std::unique_ptr<FakeTrayAgent> agent;
};

void TestTrayRelay::init()
{
    fixture = std::make_unique<TraykeeperFixture>();
    // The agent is there from the start, so the daemon's own report at its
    // start is over (and answered with a failure, which sends nothing)
    // before a test begins.
    agent = std::make_unique<FakeTrayAgent>();
    agent->setReply("GET_SHUTDOWN_COUNT_STATUS", {{KEY_COMMAND, "FAILED"}});
    agent->setReply("GET_UPS_EVENT", {{KEY_COMMAND, "FAILED"}});
    // The agent must listen before the daemon starts, or the daemon's first report would not find
    // it.
    QVERIFY(agent->open());
    QVERIFY(fixture->start());
    // The two requests are the countdown and UPS queries of the daemon's first report. They are
    // cleared so that a test's list holds its own requests alone.
    QTRY_COMPARE(agent->requests().size(), 2);
    agent->clearRequests();
    peer = std::make_unique<RawTrayPeer>();
    QVERIFY(peer->connect());
}

// QtTest calls this even when init() gave up half-way, so the members may be null. The daemon is
// stopped while its fixture still exists.
void TestTrayRelay::cleanup()
{
    peer.reset();
    agent.reset();
    if (fixture)
        fixture->runSecond({"--stop"});
    fixture.reset();
}

// Plays the agent's part towards the daemon, with a new client for each notice.
QVariant TestTrayRelay::sendNotice(const QVariant &request, int timeoutMs)
{
    SingleOperationLocalClient client;
    QVariant reply;
    if (!client.senderMessageForWait(TRAYLET_CLIENT_LOCAL_SERVER, request, {}, &reply, nullptr,
                                     timeoutMs))
        return QVariant();
    return reply;
}

// The sentinel is an ordinary notice with UPS state 8, whose frame ends the reading. That turns
// "nothing was sent" into an exact comparison instead of a wait for silence. A data row must not
// use state 8 itself, as its frame would end the reading too early.
QByteArray TestTrayRelay::framesUpToSentinel()
{
    // The returned text equals no expected frame, so the caller's comparison fails and shows the
    // cause.
    if (sendNotice(notice("NOTIFY_UPS_STATUS_FOR_TRAYICON", {{KEY_UPS_STAT, "8"}})) !=
        QVariant("ACK"))
        return "no answer to the sentinel";
    QByteArray got;
    QDeadlineTimer deadline(5000);
    // On a time-out the bytes read so far are returned, and the caller's comparison fails for want
    // of the sentinel.
    while (!got.endsWith(kSentinelFrame) && !deadline.hasExpired())
        got += peer->read(got.size() + 16, 100);
    return got;
}

void TestTrayRelay::noticesBecomeFrames_data()
{
    QTest::addColumn<QVariantMap>("notice");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray japanese = QString::fromUtf8("停電中").toUtf8();
    // The shutdown type 3 travels first and the 60 seconds second, though the notice names them
    // the other way round.
    QTest::newRow("countdown starts")
        << notice("NOTIFY_SHUTDOWN_PRE_EVENT",
                  {{KEY_SHUT_PRE_EVENT, "1"}, {KEY_SHUT_COUNT, "60"}, {KEY_SHUT_TYPE, "3"}})
        << dataFrame(5, pair(3, 60));
    QTest::newRow("countdown cancelled (2)")
        << notice("NOTIFY_SHUTDOWN_PRE_EVENT", {{KEY_SHUT_PRE_EVENT, "2"}}) << frame(4, 6, 0);
    QTest::newRow("countdown cancelled (0)")
        << notice("NOTIFY_SHUTDOWN_PRE_EVENT", {{KEY_SHUT_PRE_EVENT, "0"}}) << frame(4, 6, 0);
    // A missing value counts as 0, which cancels, and is not ignored as the unknown value 3 is.
    QTest::newRow("countdown event without a value cancels")
        << notice("NOTIFY_SHUTDOWN_PRE_EVENT") << frame(4, 6, 0);
    QTest::newRow("countdown event 3: nothing")
        << notice("NOTIFY_SHUTDOWN_PRE_EVENT", {{KEY_SHUT_PRE_EVENT, "3"}}) << QByteArray();
    QTest::newRow("shutdown starts")
        << notice("NOTIFY_SHUTDOWN_EVENT", {{KEY_SHUT_EVENT, "1"}}) << frame(4, 7, 0);
    QTest::newRow("shutdown complete")
        << notice("NOTIFY_SHUTDOWN_EVENT", {{KEY_SHUT_EVENT, "2"}}) << frame(4, 8, 0);
    QTest::newRow("shutdown event 5: nothing")
        << notice("NOTIFY_SHUTDOWN_EVENT", {{KEY_SHUT_EVENT, "5"}}) << QByteArray();
    QTest::newRow("schedule warning")
        << notice("NOTIFY_SCHEDULE_SHUTDOWN_WARNING", {{KEY_WARN_COUNT, "300"}})
        << frame(4, 11, 300);
    QTest::newRow("battery push") << notice("NOTIFY_UPS_REMAIN_INFO",
                                            {{KEY_UPS_BATTERY, "80"}, {KEY_UPS_REMTIME, "1200"}})
                                  << dataFrame(4, pair(80, 1200));
    QTest::newRow("event with Japanese text: 13 + 9 bytes")
        << notice("DISTRIBUTE_EVENT", {{KEY_EVENT_ID, "2001"}, {KEY_EVENT_LOG, "停電中"}})
        << dataFrame(12, eventRecord(2001, japanese));
    QTest::newRow("event without text: 13 bytes")
        << notice("DISTRIBUTE_EVENT", {{KEY_EVENT_ID, "1003"}, {KEY_EVENT_LOG, ""}})
        << dataFrame(12, eventRecord(1003, QByteArray()));
    // An event is still passed on when its id cannot be read; an unreadable UPS state, further
    // down, is dropped instead.
    QTest::newRow("event id not a number travels as 0")
        << notice("DISTRIBUTE_EVENT", {{KEY_EVENT_ID, "abc"}, {KEY_EVENT_LOG, "x"}})
        << dataFrame(12, eventRecord(0, "x"));
    QTest::newRow("UPS state 7") << notice("NOTIFY_UPS_STATUS_FOR_TRAYICON", {{KEY_UPS_STAT, "7"}})
                                 << frame(4, 3, 7);
    // The signed -1 keeps its bits in the unsigned word of the frame.
    QTest::newRow("UPS state -1: all bits set")
        << notice("NOTIFY_UPS_STATUS_FOR_TRAYICON", {{KEY_UPS_STAT, "-1"}})
        << frame(4, 3, 0xFFFFFFFFu);
    QTest::newRow("UPS state abc: nothing")
        << notice("NOTIFY_UPS_STATUS_FOR_TRAYICON", {{KEY_UPS_STAT, "abc"}}) << QByteArray();
}

void TestTrayRelay::noticesBecomeFrames()
{
    QFETCH(QVariantMap, notice);
    QFETCH(QByteArray, expected);
    // The agent gets its ACK even in the rows where no frame follows.
    QCOMPARE(sendNotice(notice), QVariant(QStringLiteral("ACK")));
    QCOMPARE(framesUpToSentinel(), expected + kSentinelFrame);
}

void TestTrayRelay::malformedRequestsGetNoAnswer_data()
{
    QTest::addColumn<QVariant>("request");
    // Command names are matched with their case.
    QTest::newRow("command in lower case")
        << QVariant(notice("notify_ups_status_for_trayicon", {{KEY_UPS_STAT, "7"}}));
    QTest::newRow("unknown command") << QVariant(notice("NOTIFY_SOMETHING"));
    QTest::newRow("map without a command") << QVariant(QVariantMap{{KEY_UPS_STAT, "7"}});
    QTest::newRow("a number") << QVariant(42);
    // The stop command counts only as a plain string. Wrapped in a map it must not end the daemon,
    // which the test checks by its state.
    QTest::newRow("stop request as a map") << QVariant(notice("INTERNAL_CMD_APP_STOP"));
}

void TestTrayRelay::malformedRequestsGetNoAnswer()
{
    QFETCH(QVariant, request);
    // A passing row waits out the whole time, hence 700 ms and not the default of 3 s.
    QVERIFY(!sendNotice(request, 700).isValid());
    QCOMPARE(fixture->daemon().state(), QProcess::Running);
    // The sentinel shows that the daemon still serves notices and that the bad request left no
    // frame behind.
    QCOMPARE(framesUpToSentinel(), kSentinelFrame);
}

void TestTrayRelay::osShutdownRequest_data()
{
    QTest::addColumn<QVariantMap>("request");
    QTest::addColumn<int>("stubExit");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("shutdownResult");
    QTest::addColumn<int>("calls");

    const QString command = "REQUEST_SHUTDOWN_OS_FOR_TRAYICON";
    QTest::newRow("kind 0 shuts down")
        << notice(command, {{KEY_SHUT_PARAM, "0"}}) << 0 << 0 << 0 << 1;
    QTest::newRow("kind 4 shuts down")
        << notice(command, {{KEY_SHUT_PARAM, "4"}}) << 0 << 0 << 0 << 1;
    QTest::newRow("kind 1 is not supported")
        << notice(command, {{KEY_SHUT_PARAM, "1"}}) << 0 << -1 << -1 << 0;
    // A missing kind must not be read as 0, since 0 shuts the system down.
    QTest::newRow("no kind: refused") << notice(command) << 0 << -1 << -1 << 0;
    QTest::newRow("kind not a number: refused")
        << notice(command, {{KEY_SHUT_PARAM, "now"}}) << 0 << -1 << -1 << 0;
    // The command was run, hence one call, but its exit code 1 gives -3 as the shutdown result,
    // unlike the -1 of a refused kind.
    QTest::newRow("shutdown command fails")
        << notice(command, {{KEY_SHUT_PARAM, "0"}}) << 1 << -1 << -3 << 1;
}

void TestTrayRelay::osShutdownRequest()
{
    QFETCH(QVariantMap, request);
    QFETCH(int, stubExit);
    QFETCH(int, result);
    QFETCH(int, shutdownResult);
    QFETCH(int, calls);

    const QString calledFile = fixture->root() + "/shutdown-calls";
    QVERIFY(QDir().mkpath(fixture->root() + "/sbin"));
    // The daemon looks for the command under the fixture's root, so this script runs in place of
    // the system's own shutdown.
    QFile stub(fixture->root() + "/sbin/shutdown");
    QVERIFY(stub.open(QIODevice::WriteOnly));
    // Each call appends its arguments as one line, so the file shows both how often and with what
    // the command ran.
    stub.write(QString("#!/bin/sh\necho \"$*\" >> '%1'\nexit %2\n")
                   .arg(calledFile)
                   .arg(stubExit)
                   .toUtf8());
    // Closing writes out the buffered script, which must be complete before the daemon runs it.
    stub.close();
    QVERIFY(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QVariantMap reply = sendNotice(request).toMap();
    QCOMPARE(reply.value(KEY_COMMAND).toString(),
             QStringLiteral("RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON"));
    QCOMPARE(reply.value(KEY_RESULT).toInt(), result);
    QCOMPARE(reply.value(KEY_SHUT_RESULT).toInt(), shutdownResult);
    QFile called(calledFile);
    // Without a call the file does not exist, which gives the empty list that rows with 0 calls
    // expect.
    const QStringList lines = called.open(QIODevice::ReadOnly)
                                  ? QString(called.readAll()).split('\n', Qt::SkipEmptyParts)
                                  : QStringList();
    // Builds as many "-h now" lines as calls are expected, so a wrong argument fails as well as a
    // wrong count.
    QCOMPARE(lines, QStringList(QVector<QString>(calls, "-h now").toList()));
    QCOMPARE(framesUpToSentinel(), kSentinelFrame);
}

void TestTrayRelay::stateReport_data()
{
    QTest::addColumn<bool>("agentRuns");
    QTest::addColumn<QVariantMap>("countdown");
    QTest::addColumn<QVariantMap>("ups");
    QTest::addColumn<QByteArray>("expected");

    // `event` "1" means a shutdown under way; `count` is "2" for a paused countdown, "1" for a
    // running one and "0" for none.
    auto countdown = [](const QString &event, const QString &count, const QString &seconds) {
        return QVariantMap{{KEY_COMMAND, "RES_GET_SHUTDOWN_COUNT_STATUS"},
                           {KEY_RESULT, "0"},
                           {KEY_SHUT_PRE_EVENT, event},
                           {KEY_SHUT_PRE_COUNT, count},
                           {KEY_SHUT_COUNT, seconds}};
    };
    auto ups = [](const QString &state) {
        return QVariantMap{{KEY_COMMAND, "RES_GET_UPS_EVENT"},
                           {KEY_RESULT, "0"},
                           {KEY_UPS_STAT, state},
                           {KEY_UPS_EVENT, ""}};
    };
    const QVariantMap failed{{KEY_COMMAND, "FAILED"}};

    // The job state (custom 1) is always in the middle: no agent process
    // of the watched name runs here.
    const QByteArray job = frame(4, 1, 0);
    // The event is looked at first: the count "1" and its 20 seconds would otherwise give the
    // running countdown's frame.
    QTest::newRow("shutdown under way: no countdown message")
        << true << countdown("1", "1", "20") << ups("0") << frame(4, 2, 0) + job + frame(4, 3, 0);
    QTest::newRow("countdown paused")
        << true << countdown("0", "2", "37") << ups("7") << frame(4, 10, 37) + job + frame(4, 3, 7);
    // Empty seconds travel as 0, and the countdown is still reported.
    QTest::newRow("countdown running without seconds")
        << true << countdown("0", "1", "") << ups("-1")
        << frame(4, 9, 0) + job + frame(4, 3, 0xFFFFFFFFu);
    QTest::newRow("no countdown") << true << countdown("0", "0", "0") << ups("3")
                                  << job + frame(4, 3, 3);
    // A failed query leaves out its own frame but does not hold back the job state.
    QTest::newRow("agent fails both") << true << failed << failed << job;
    QTest::newRow("agent not running") << false << QVariantMap() << QVariantMap() << job;
}

void TestTrayRelay::stateReport()
{
    QFETCH(bool, agentRuns);
    QFETCH(QVariantMap, countdown);
    QFETCH(QVariantMap, ups);
    QFETCH(QByteArray, expected);

    // Replaces the failures set in init(), and has to come before the request that makes the
    // daemon ask.
    agent->setReply("GET_SHUTDOWN_COUNT_STATUS", countdown);
    agent->setReply("GET_UPS_EVENT", ups);
    if (!agentRuns)
        agent.reset();

    // The value of the request is not read.
    QVERIFY(peer->send(frame(4, 0, 7)));
    if (agentRuns)
        QTRY_COMPARE(agent->requests(),
                     QStringList({"GET_SHUTDOWN_COUNT_STATUS", "GET_UPS_EVENT"}));
    // Reads just the expected number of bytes; the silence checked next shows that no further
    // frame follows.
    QCOMPARE(peer->read(expected.size(), 3000), expected);
    QCOMPARE(peer->readFor(300), QByteArray());
}

void TestTrayRelay::countdownRequests_data()
{
    QTest::addColumn<bool>("agentRuns");
    QTest::addColumn<int>("replyDelayMs");
    QTest::addColumn<QByteArray>("requests");
    QTest::addColumn<QStringList>("agentSees");
    QTest::addColumn<QByteArray>("expected");

    // The first value is the tray's cookie, the second the wanted state: 2 pauses and 1 resumes.
    // From the tray id 4 is this request, while towards the tray it is the battery push.
    const QByteArray pause5 = dataFrame(4, pair(5, 2));
    const QByteArray resume6 = dataFrame(4, pair(6, 1));
    // The agent accepts the pause with result 0 and refuses the resume with -1, which the answers
    // carry as 1 and 0 behind cookies 5 and 6.
    QTest::newRow("two requests answered in order, each with its cookie")
        << true << 0 << pause5 + resume6
        << QStringList{"SET_SHUTDOWN_COUNT_STATUS/2", "SET_SHUTDOWN_COUNT_STATUS/1"}
        << dataFrame(13, pair(5, 1)) + dataFrame(13, pair(6, 0));
    // The tray gets an answer even without an agent, as not accepted, so it need not wait out its
    // time.
    QTest::newRow("agent not running")
        << false << 0 << pause5 << QStringList() << dataFrame(13, pair(5, 0));
    // Answered within the tray's wait, as not accepted; the request behind
    // it has outlived that wait and is not sent at all.
    QTest::newRow("agent slower than the tray waits")
        << true << 4000 << pause5 + resume6 << QStringList{"SET_SHUTDOWN_COUNT_STATUS/2"}
        << dataFrame(13, pair(5, 0)) + dataFrame(13, pair(6, 0));
    // In turn: a record of 8 bytes instead of 12, an unknown id, and two messages that only the
    // daemon sends. They arrive in one write, so each must be skipped by its full length.
    QTest::newRow("short, unknown and reversed messages are ignored")
        << true << 0
        << dataFrame(4, words({8, 5})) + frame(4, 3, 1) + dataFrame(12, eventRecord(1, "x")) +
               dataFrame(13, pair(5, 1))
        << QStringList() << QByteArray();
}

void TestTrayRelay::countdownRequests()
{
    QFETCH(bool, agentRuns);
    QFETCH(int, replyDelayMs);
    QFETCH(QByteArray, requests);
    QFETCH(QStringList, agentSees);
    QFETCH(QByteArray, expected);

    // The value after the slash lets the fake agent answer the pause and the resume differently.
    agent->setReply("SET_SHUTDOWN_COUNT_STATUS/2",
                    {{KEY_COMMAND, "RES_SET_SHUTDOWN_COUNT_STATUS"}, {KEY_RESULT, "0"}});
    agent->setReply("SET_SHUTDOWN_COUNT_STATUS/1",
                    {{KEY_COMMAND, "RES_SET_SHUTDOWN_COUNT_STATUS"}, {KEY_RESULT, "-1"}});
    // With 4000 ms the agent's reply comes after the 3 s limit checked below, so the daemon has to
    // answer on its own.
    agent->setReplyDelayMs(replyDelayMs);
    if (!agentRuns)
        agent.reset();

    // Started before the send, so the limit covers the whole way from request to last answer.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(peer->send(requests));
    QCOMPARE(peer->read(expected.size(), 3000), expected);
    // Every answer came before the tray's 3 s were up.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // Also catches a late second answer to a request already answered as not accepted.
    QCOMPARE(peer->readFor(500), QByteArray());
    // An agent that was reset counts as having seen nothing.
    QCOMPARE(agent ? agent->requests() : QStringList(), agentSees);
}

QTEST_GUILESS_MAIN(TestTrayRelay)
#include "tst_trayrelay.moc"
