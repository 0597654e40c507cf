// The daemon between the real agent and a tray peer: a mains failure on the
// UPS simulator reaches the tray as the countdown, and the tray's pause
// pauses the agent's countdown.

#include "AgentFixture.h"
#include "FifoFrame.h"
#include "SingleOperationLocalClient.h"
#include "TrayConstants.h"
#include "TraykeeperFixture.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Runs the daemon and the agent as real programs under one temporary root, with a raw peer in the
// tray's place. The daemon and the peer are up before the simulator cuts the mains, so the
// countdown frame has a reader when it comes. The test then writes a pause request to the pipe,
// reads the answer, and asks the agent itself whether it holds. takeFrames() cuts the byte stream
// into frames, and waitForData() picks the wanted one, keeping a partial frame in `pending`
// between reads.
constexpr int kCountdown = 40;

// The last three words of a 16-byte header, plus the payload. For type 3, `first` is the payload's
// length and `second` its message id.
struct Frame
{
    quint32 type = 0;
    quint32 first = 0;
    quint32 second = 0;
    QByteArray data;
};

quint32 wordAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Splits what the peer read into frames, keeping an unfinished one.
QList<Frame> takeFrames(QByteArray *pending)
{
    QList<Frame> frames;
    // A data frame whose payload is still incomplete stays in `pending` untouched, header
    // included, so that the next call can parse it from its start.
    while (pending->size() >= 16) {
        Frame f{wordAt(*pending, 4), wordAt(*pending, 8), wordAt(*pending, 12), {}};
        const int length = f.type == 3 ? int(f.first) : 0;
        if (pending->size() < 16 + length)
            break;
        f.data = pending->mid(16, length);
        pending->remove(0, 16 + length);
        frames.append(f);
    }
    return frames;
}

} // namespace

class TestTrayAgent : public QObject
{
    Q_OBJECT

private slots:
    void mainsFailureReachesTrayAndPauseHolds();

private:
    // Reads frames until a data frame with the id arrives; false on time-out.
    bool waitForData(quint32 id, Frame *found, int timeoutMs);

    RawTrayPeer peer;
    QByteArray pending;
};

// Frames that do not match are used up, and so are those split off in the same batch behind the
// match. Wait for ids in the order in which they arrive.
bool TestTrayAgent::waitForData(quint32 id, Frame *found, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        pending += peer.read(pending.size() + 16, 200);
        for (const Frame &f : takeFrames(&pending)) {
            if (f.type == 3 && f.second == id) {
                *found = f;
                return true;
            }
        }
    }
    return false;
}

void TestTrayAgent::mainsFailureReachesTrayAndPauseHolds()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdown, 1, 1, 60));
    // With a group that does not exist the pipes stay open to their owner alone, which is enough
    // for a peer of the same user.
    QVERIFY(fixture.writeSettings("Traykeeper.ini", "TRAYKEEPER",
                                  {{"VERSION", "1.0.0"}, {"TRAY_GROUP", "no-such-tray-group"}}));

    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", fixture.root());
    daemon.setProcessEnvironment(env);
    daemon.setProcessChannelMode(QProcess::ForwardedChannels);
    daemon.start(TRAYKEEPER_PROGRAM, QStringList());
    QVERIFY(daemon.waitForStarted(5000));
    const QString pipeOut = fixture.rooted("/var/lib/KAVEX/VYX/1.0/tmp/Traykeeper.out");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pipeOut), 10000);
    QVERIFY(peer.connect());

    QVERIFY(fixture.startWithSimulator("mains-fails.scn"));
    // Checks the agent's side first: a failure here lies before the daemon, and the end of the
    // agent's output is shown.
    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());

    Frame countdown;
    QVERIFY(waitForData(5, &countdown, 20000));
    QCOMPARE(countdown.data.size(), 12);
    // The payload is three words: its size 12, the shutdown type and, at offset 8, the seconds,
    // here 40.
    QCOMPARE(wordAt(countdown.data, 8), quint32(kCountdown));

    // Little-endian words 12, 9 and 2: the record's size, a cookie of 9 and the value 2 for pause.
    peer.send(frame(3, 12, 4,
                    QByteArray::fromHex("0c000000"
                                        "09000000"
                                        "02000000")));
    Frame answer;
    QVERIFY(waitForData(13, &answer, 5000));
    // The same cookie 9 comes back, with 1 for accepted.
    QCOMPARE(answer.data, QByteArray::fromHex("0c000000"
                                              "09000000"
                                              "01000000"));

    // Bypasses the daemon, so the pause is proved in the agent and not just by the daemon's
    // answer.
    SingleOperationLocalClient agent;
    QVariant reply;
    QVERIFY(agent.senderMessageForWait(TRAYLET_SERVER_LOCAL_SERVER,
                                       QVariantMap{{KEY_COMMAND, "GET_SHUTDOWN_COUNT_STATUS"}}, {},
                                       &reply, nullptr, 5000));
    QCOMPARE(reply.toMap().value(KEY_SHUT_PRE_COUNT).toString(), QStringLiteral("2"));
    QVERIFY(fixture.waitForEvent(2005, 5000, 2001));

    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY(fixture.shutdownCalls().isEmpty());
    QProcess stopper;
    stopper.setProcessEnvironment(env);
    stopper.start(TRAYKEEPER_PROGRAM, {"--stop"});
    QVERIFY(stopper.waitForFinished(10000));
    // "--stop" exits with 255 even when it works, so the proof of the stop is the daemon's own end
    // with 0 below.
    QCOMPARE(stopper.exitCode(), 255);
    QVERIFY(daemon.waitForFinished(10000));
    QCOMPARE(daemon.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTrayAgent)
#include "tst_trayagent.moc"
