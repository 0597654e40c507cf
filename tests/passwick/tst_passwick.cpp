// The askpass helper against the agent's responder and against a scripted
// peer: the exact bytes it prints, its exit status, its 5 s bound, no pipes,
// malformed and repeated answers, and pipes left in place.

#include "AskPassResponder.h"
#include "BrokenPipeSignal.h"
#include "FifoEventObserver.h"
#include "LocalIpcNames.h"
#include "MsgReceiver.h"
#include "NamedFifo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {
// One finished run of the helper: how it ended, the exact bytes on both outputs, and the wall time
// the tests check against the 5 s bound.
struct Result
{
    // Also the value runHelper stores for a run that crashed, so comparing with 0 tells a crash
    // from a clean exit.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = 0;
};

// Runs the helper to its end and blocks this thread meanwhile. A peer that should answer must be
// started beforehand, and its replies can't depend on this thread's event loop.
Result runHelper(const QStringList &arguments = {})
{
    Result result;
    QProcess helper;
    QElapsedTimer clock;
    // Started before the process, so ms includes the launch time; the upper limits in the tests
    // leave room for it.
    clock.start();
    helper.start(QStringLiteral(PASSWICK), arguments);
    // Well above the 8 s that silentPeer still accepts, so a slow run is measured rather than cut
    // off.
    if (!helper.waitForFinished(15000))
        helper.kill();
    result.ms = clock.elapsed();
    result.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    result.out = helper.readAllStandardOutput();
    result.err = helper.readAllStandardError();
    return result;
}

// Builds total, length and text in host byte order without checking them against each other, so a
// test can lie about either. A consistent payload is payload(11, 3, "abc"): 4 + 4 + 3 = 11 bytes.
std::vector<char> payload(quint32 total, quint32 length, const QByteArray &text)
{
    QByteArray bytes(reinterpret_cast<const char *>(&total), 4);
    bytes.append(reinterpret_cast<const char *>(&length), 4);
    bytes.append(text);
    return std::vector<char>(bytes.constData(), bytes.constData() + bytes.size());
}

// Answers a request with the prepared frames, or stays silent.
class ScriptedPeer : public Fifo::FifoEventObserver
{
public:
    Fifo::NamedFifo fifo;
    // Filled before start(), because RecvCustom reads it without a lock. Left empty, it makes the
    // peer silent.
    QList<std::vector<char>> answers;
    void PipeConnected() override {}
    void PipeClosed() override {}
    // Only id 0 counts as a request; every prepared answer is then written back to back, in list
    // order.
    void RecvCustom(unsigned int id, unsigned int) override
    {
        if (id != 0)
            return;
        for (const std::vector<char> &answer : answers)
            fifo.WriteData(0, answer.data(), unsigned(answer.size()));
    }
    void RecvData(unsigned int, const std::vector<char> &) override {}
    bool start()
    {
        return fifo.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(), true) &&
               fifo.Start(this);
    }
    // The destructor body runs before the members are destroyed, so the pipe is shut down while
    // answers and the observer still exist.
    ~ScriptedPeer() { fifo.Term(); }
};
} // namespace

class TestPasswick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsPassword_data();
    void printsPassword();
    void noPipes();
    void silentPeer();
    void malformedAndRepeatedAnswers();
    void payloadBounds_data();
    void payloadBounds();

private:
    QTemporaryDir root;
};

void TestPasswick::initTestCase()
{
    // A helper that has gone away must fail the write, not end the test.
    ignoreBrokenPipeSignal();
    QVERIFY(root.isValid());
    // QProcess hands this environment to the helper, so both processes see the same VYX_ROOT.
    qputenv("VYX_ROOT", root.path().toUtf8());
    QVERIFY(Fifo::NamedFifo::makeDirForPath(SVIN_FILE_PATH().toStdString()));
}

void TestPasswick::printsPassword_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanks") << QByteArray("   ");
    QTest::newRow("utf-8") << QByteArray("p\xc3\xa4ss \xe2\x82\xac");
    QTest::newRow("line feed inside") << QByteArray("line\nfeed");
    QTest::newRow("long") << QByteArray(3000, 'x');
}

void TestPasswick::printsPassword()
{
    QFETCH(QByteArray, password);
    AskPassResponder responder;
    QVERIFY(responder.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(),
                           password.toStdString()));
    const Result result = runHelper({QStringLiteral("Password for alice@host:")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, password);
    QCOMPARE(result.err, QByteArray());
    // Staying under 4 s shows that the answer ended the wait, not the 5 s bound.
    QVERIFY2(result.ms < 4000, qPrintable(QString::number(result.ms)));
    // The helper leaves the pipes to their owner.
    QVERIFY(QFile::exists(SVIN_FILE_PATH()));
    QVERIFY(QFile::exists(SVOUT_FILE_PATH()));
    responder.Term();
}

void TestPasswick::noPipes()
{
    // Slots run in declaration order, so this also checks that the responder's Term() in
    // printsPassword removed the pipes.
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
    const Result result = runHelper();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, QByteArray());
    // Without pipes the helper must give up early instead of waiting out its 5 s.
    QVERIFY2(result.ms < 2000, qPrintable(QString::number(result.ms)));
}

void TestPasswick::silentPeer()
{
    ScriptedPeer peer;
    QVERIFY(peer.start());
    const Result result = runHelper();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray());
    // The lower limit allows 100 ms of timer slack below 5 s, the upper one 3 s for process start
    // and exit.
    QVERIFY2(result.ms >= 4900 && result.ms < 8000, qPrintable(QString::number(result.ms)));
}

void TestPasswick::malformedAndRepeatedAnswers()
{
    ScriptedPeer peer;
    // Text length past the payload, then two good answers: the first good
    // one is printed and the second changes nothing.
    peer.answers << payload(100, 90, "short") << payload(15, 5, QByteArray("first\0", 6))
                 << payload(16, 6, QByteArray("second\0", 7));
    QVERIFY(peer.start());
    const Result result = runHelper();
    QCOMPARE(result.exitCode, 0);
    // Length 5 leaves out the NUL that follows the text in the payload.
    QCOMPARE(result.out, QByteArray("first"));
}

void TestPasswick::payloadBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("password");
    const auto raw = [](const std::vector<char> &v) { return QByteArray(v.data(), int(v.size())); };
    QTest::newRow("shorter than the header")
        << QByteArray("\x05\0\0\0", 4) << false << QByteArray();
    QTest::newRow("zero length") << raw(payload(9, 0, QByteArray(1, '\0'))) << true << QByteArray();
    QTest::newRow("exactly to the end") << raw(payload(11, 3, "abc")) << true << QByteArray("abc");
    // The text starts at offset 8 and 3 bytes remain, so a length of 4 must be refused.
    QTest::newRow("one past the end") << raw(payload(11, 4, "abc")) << false << QByteArray();
    // Added to the 8 header bytes in 32 bits, this length wraps to 7 and would pass a check
    // against the 9 bytes present.
    QTest::newRow("huge length") << raw(payload(9, 0xFFFFFFFFu, "a")) << false << QByteArray();
}

void TestPasswick::payloadBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QFETCH(QByteArray, password);
    std::string got;
    // got starts empty, and the refused rows expect it to stay so.
    QCOMPARE(MsgReceiver::passwordOf(std::vector<char>(bytes.begin(), bytes.end()), &got), taken);
    QCOMPARE(QByteArray::fromStdString(got), password);
}

QTEST_GUILESS_MAIN(TestPasswick)
#include "tst_passwick.moc"
