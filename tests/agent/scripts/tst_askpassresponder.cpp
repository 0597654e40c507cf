// The askpass exchange as the helper sees it on the wire: requests on
// "askps.in", the password frame on "askps.out", nothing for other frames,
// owner-only pipes that disappear at Term.

#include "AskPassResponder.h"
#include "BrokenPipeSignal.h"
#include "FifoFrame.h"
#include "LocalIpcNames.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The helper's side of one run, in raw bytes.
class HelperSide
{
public:
    // The order matters. A non-blocking open for reading succeeds at once, but one for writing
    // fails while nobody reads the pipe, so the responder must have finished Init first. The reply
    // end is open before the type 1 frame goes out, so there is a reader when the answer is
    // written.
    bool connect()
    {
        reply = ::open(QFile::encodeName(SVOUT_FILE_PATH()).constData(), O_RDONLY | O_NONBLOCK);
        request = ::open(QFile::encodeName(SVIN_FILE_PATH()).constData(), O_WRONLY | O_NONBLOCK);
        return reply >= 0 && request >= 0 && send(frame(1, 0, 0));
    }
    // Announces the end with a type 2 frame before closing. Descriptors still at -1 are skipped,
    // so a half-failed connect() cleans up correctly.
    ~HelperSide()
    {
        if (request >= 0) {
            send(frame(2, 0, 0));
            ::close(request);
        }
        if (reply >= 0)
            ::close(reply);
    }
    // A short write counts as failure just like an error, since part of a frame is no use to the
    // reader.
    bool send(const QByteArray &bytes)
    {
        return ::write(request, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Exactly n bytes within the time, or what came.
    QByteArray receive(int n, int ms)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        // Polls in slices of 50 ms so that the total time is rechecked even when nothing arrives;
        // the call can overrun its limit by about one slice.
        while (got.size() < n && timer.elapsed() < ms) {
            struct pollfd pfd = {reply, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            char buffer[256];
            // Reads no more than is still wanted, so surplus bytes stay in the pipe for the next
            // call. That is what lets receive(1, ...) after a full answer detect extra output.
            const ssize_t r = ::read(reply, buffer, size_t(std::min<int>(256, n - got.size())));
            if (r > 0)
                got.append(buffer, int(r));
        }
        return got;
    }

private:
    int request = -1;
    int reply = -1;
};

// Includes the file type bits, so one comparison with S_IFIFO | 0600 covers both the kind of file
// and its permissions. A missing file gives 0, which cannot match.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

class TestAskPassResponder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersEachRun_data();
    void answersEachRun();
    void otherFramesGetNothing();
    void pipesFailToCreate();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestAskPassResponder::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxap-XXXXXX")));
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    // As the agent does at start: a vanished helper is a failed write.
    QVERIFY(ignoreBrokenPipeSignal());
}

void TestAskPassResponder::answersEachRun_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ASCII") << QStringLiteral("s3cret!");
    QTest::newRow("non-ASCII counts bytes") << QString::fromUtf8("pässwörd€");
}

void TestAskPassResponder::answersEachRun()
{
    QFETCH(QString, password);
    const QByteArray utf8 = password.toUtf8();
    const quint32 n = quint32(utf8.size());
    // Two little-endian lengths, the UTF-8 bytes and a closing NUL. The first length counts the
    // whole payload including itself: for "s3cret!" n is 7, so the fields hold 16 and 7, and 8 + 7
    // + 1 bytes follow the frame header.
    QByteArray payload(8, '\0');
    qToLittleEndian<quint32>(n + 9, payload.data());
    qToLittleEndian<quint32>(n, payload.data() + 4);
    payload += utf8 + QByteArray(1, '\0');
    // The responder's own type 1 frame comes first, in reply to the connection, and the password
    // frame after it.
    const QByteArray expected = frame(1, 0, 0) + frame(3, n + 9, 0, payload);

    {
        AskPassResponder responder;
        QVERIFY(responder.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(),
                               utf8.toStdString()));
        QCOMPARE(modeOf(SVIN_FILE_PATH()), mode_t(S_IFIFO | 0600));
        QCOMPARE(modeOf(SVOUT_FILE_PATH()), mode_t(S_IFIFO | 0600));

        // ssh asks again after a wrong password: a second helper run gets
        // the same answer.
        for (int run = 0; run < 2; ++run) {
            // Destroyed at the end of each pass, which sends the type 2 frame and closes both
            // pipes, so the second pass is a new connection to the same responder.
            HelperSide helper;
            QVERIFY(helper.connect());
            QVERIFY(helper.send(frame(4, 0, 0)));
            QCOMPARE(helper.receive(expected.size(), 5000), expected);
            QCOMPARE(helper.receive(1, 200), QByteArray());
        }
        responder.Term();
        QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
        QVERIFY(!QFile::exists(SVOUT_FILE_PATH()));
        // Term must tolerate being called again once the pipes are gone.
        responder.Term();
    }
    // Pins the length to bytes and not characters: the second password has 9 characters, but its
    // two umlauts take 2 bytes each and the euro sign 3, which makes 13.
    QCOMPARE(n, quint32(password == QLatin1String("s3cret!") ? 7 : 13));
}

void TestAskPassResponder::otherFramesGetNothing()
{
    AskPassResponder responder;
    QVERIFY(responder.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(), "pw"));
    HelperSide helper;
    QVERIFY(helper.connect());
    // Takes the 16-byte greeting out of the pipe first, so that a byte seen later can only be an
    // answer to the frames below.
    QCOMPARE(helper.receive(16, 5000), frame(1, 0, 0));
    QVERIFY(helper.send(frame(4, 1, 0)));
    QVERIFY(helper.send(frame(3, 2, 0, "hi")));
    QVERIFY(helper.send(frame(4, 7, 7)));
    QCOMPARE(helper.receive(1, 300), QByteArray());
    // The link still answers a proper request afterwards.
    QVERIFY(helper.send(frame(4, 0, 5)));
    // After the 16-byte header come 11 payload bytes: 8 for the lengths, 2 for "pw" and the NUL.
    // The eight bytes compared are therefore 11 and 2 in little-endian order. The request's last
    // argument of 5 does not prevent the answer.
    QCOMPARE(helper.receive(16 + 11, 5000).mid(16, 8), QByteArray::fromHex("0b00000002000000"));
}

void TestAskPassResponder::pipesFailToCreate()
{
    // A file where the pipe folder should be.
    const QString blocker = root->path() + QStringLiteral("/blocked");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AskPassResponder responder;
    QVERIFY(!responder.Init((blocker + "/askps.in").toStdString(),
                            (blocker + "/askps.out").toStdString(), "pw"));
    // Term must also be harmless after an Init that failed.
    responder.Term();
}

QTEST_GUILESS_MAIN(TestAskPassResponder)
#include "tst_askpassresponder.moc"
