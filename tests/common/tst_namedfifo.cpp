// Named-pipe pairs: the frames on the wire, parsing of what a peer sends,
// the handshake and reconnection, file modes, the frame-size cap and writes
// to a peer that stopped reading.

#include "BrokenPipeSignal.h"
#include "FifoFrame.h"
#include "LocalIpcNames.h"
#include "NamedFifo.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Turns every callback into one string in one list, so a test can compare the order of events as
// well as their content. Callbacks come from a reader thread while the test polls from its own, so
// the list and the flag are guarded by one mutex.
class RecordingObserver : public Fifo::FifoEventObserver
{
public:
    void PipeConnected() override { add(QStringLiteral("connected")); }
    void PipeClosed() override { add(QStringLiteral("closed")); }
    void RecvCustom(unsigned int first, unsigned int second) override
    {
        add(QStringLiteral("custom:%1:%2").arg(first).arg(second));
    }
    void RecvData(unsigned int id, const std::vector<char> &data) override
    {
        // Latin-1 maps each byte to one character, so the text is as long as the payload. An empty
        // payload leaves "data:7:" with nothing after the last colon.
        add(QStringLiteral("data:%1:%2")
                .arg(id)
                .arg(QString::fromLatin1(data.data(), int(data.size()))));
    }

    QStringList events() const
    {
        // Returns a copy taken under the lock, so a polling comparison works on a stable snapshot
        // while the reader goes on adding.
        std::lock_guard<std::mutex> guard(mutex);
        return recorded;
    }
    int count(const QString &event) const { return events().count(event); }
    // Checks only that no event arrived on the thread that built the observer. It is also true
    // when nothing was recorded, so pair it with a check on the events.
    bool allOnReaderThread() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return !offThread;
    }

private:
    void add(const QString &event)
    {
        std::lock_guard<std::mutex> guard(mutex);
        recorded << event;
        if (std::this_thread::get_id() == mainThread)
            offThread = true;
    }
    mutable std::mutex mutex;
    QStringList recorded;
    bool offThread = false;
    // Taken at construction, so the observer has to be created on the test's thread.
    const std::thread::id mainThread = std::this_thread::get_id();
};

// In a data frame (type 3) the first number is the payload length and the second is the id.
// dataFrame(9, "hello") therefore carries 5, then 9, then the five bytes.
QByteArray dataFrame(quint32 id, const QByteArray &data)
{
    return frame(3, quint32(data.size()), id, data);
}

// The test's own end of a pair whose creator is a NamedFifo: it reads what
// the creator writes and writes what the creator reads.
class RawPeer
{
public:
    // Opening a FIFO for writing with O_NONBLOCK fails when nobody has it open for reading, so the
    // creator must be listening before this is called. The read end opens without waiting for a
    // writer.
    bool open(const std::string &creatorReads, const std::string &creatorWrites)
    {
        readFd = ::open(creatorWrites.c_str(), O_RDONLY | O_NONBLOCK);
        writeFd = ::open(creatorReads.c_str(), O_WRONLY | O_NONBLOCK);
        return readFd >= 0 && writeFd >= 0;
    }
    ~RawPeer()
    {
        closeWriter();
        if (readFd >= 0)
            ::close(readFd);
    }
    void closeWriter()
    {
        if (writeFd >= 0)
            ::close(writeFd);
        // Resetting to -1 lets the destructor call this again without closing a descriptor number
        // that may since have been reused.
        writeFd = -1;
    }
    // One write only: a partial write or a full pipe counts as failure. That suits the short
    // frames sent here; longer data goes through sendAll.
    bool send(const QByteArray &bytes)
    {
        return ::write(writeFd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }
    // Like send, but waits while the pipe is full; false once nobody reads.
    bool sendAll(const QByteArray &bytes)
    {
        // A non-blocking write may take only part of the data, so each round goes on from the
        // first unsent byte. A full pipe gives EAGAIN and waits up to 100 ms for room; another
        // error, such as EPIPE when the reader has closed, ends the loop.
        for (int sent = 0; sent < bytes.size();) {
            const ssize_t written =
                ::write(writeFd, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (written > 0) {
                sent += int(written);
            } else if (errno == EAGAIN) {
                pollfd pfd = {writeFd, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
            } else {
                return false;
            }
        }
        return true;
    }
    // Never takes more than size bytes, so a following frame stays in the pipe for the next call.
    // On timeout it returns what has arrived, and the caller's comparison shows how much was
    // missing.
    QByteArray read(int size, int timeoutMs = 3000)
    {
        QByteArray data;
        QElapsedTimer timer;
        timer.start();
        while (data.size() < size && timer.elapsed() < timeoutMs) {
            pollfd pfd = {readFd, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            char chunk[256];
            const ssize_t got = ::read(readFd, chunk, size_t(qMin<int>(256, size - data.size())));
            // Zero (no writer at the moment) and errors are not treated as the end; the loop tries
            // again until the deadline.
            if (got > 0)
                data.append(chunk, int(got));
        }
        return data;
    }

private:
    int readFd = -1;
    int writeFd = -1;
};

} // namespace

class TestNamedFifo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void framesOnTheWire();
    void receivedFrames_data();
    void receivedFrames();
    void announcedLengthCap_data();
    void announcedLengthCap();
    void handshakeAndReconnect();
    void pipeModesIgnoreUmask_data();
    void pipeModesIgnoreUmask();
    void initAndTermEdges();
    void writerGivesUpOnFullPipe();

private:
    // Deletes the directory tree when it is destroyed, so it has to live as long as the tests that
    // use the paths.
    std::unique_ptr<QTemporaryDir> root;
    std::string inPath;
    std::string outPath;
    int round = 0;
};

void TestNamedFifo::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxfifo-XXXXXX")));
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    // Writing to a FIFO without a reader raises SIGPIPE, whose default action ends the process.
    // announcedLengthCap does this on purpose and needs the write to return an error instead.
    QVERIFY(ignoreBrokenPipeSignal());
}

// Runs before every test function and every data row. The counter gives each its own directory,
// r1, r2 and so on, so pipes left by one row cannot be met by the next. The directory itself is
// not created here.
void TestNamedFifo::init()
{
    ++round;
    const std::string dir = MAC_TEMPORARY().toStdString() + "r" + std::to_string(round) + "/";
    inPath = dir + "pair.in";
    outPath = dir + "pair.out";
}

void TestNamedFifo::framesOnTheWire()
{
    RecordingObserver observer; // outlives the reader thread that calls it
    Fifo::NamedFifo creator;
    QVERIFY(creator.Init(inPath, outPath, true));
    QVERIFY(creator.Start(&observer));
    // Nothing can be written until a peer has completed the handshake.
    QVERIFY(!creator.WriteData(0, "abc", 3));

    RawPeer peer;
    QVERIFY(peer.open(inPath, outPath));
    // A frame starts with a 16-byte header: a four-byte magic, then type, first and second number,
    // each 32 bits with the low byte first. Type 1 is the greeting, and the creator answers it
    // with an identical frame.
    QVERIFY(peer.send(QByteArray::fromHex("8a080000010000000000000000000000")));
    QCOMPARE(peer.read(16).toHex(), QByteArray("8a080000010000000000000000000000"));
    QTRY_COMPARE(observer.events(), QStringList{QStringLiteral("connected")});

    QVERIFY(creator.WriteData(0, "abc", 3));
    // 19 bytes are 16 of header and 3 of payload: type 3, length 3, id 0, then 61 62 63 for "abc".
    QCOMPARE(peer.read(19).toHex(), QByteArray("8a08000003000000030000000000000061"
                                               "6263"));
    QVERIFY(creator.Write(5, 7));
    QCOMPARE(peer.read(16).toHex(), QByteArray("8a080000040000000500000007000000"));
    creator.Stop();
    // Stop says goodbye with a type 2 frame before the link goes.
    QCOMPARE(peer.read(16).toHex(), QByteArray("8a080000020000000000000000000000"));
    QVERIFY(observer.allOnReaderThread());
}

void TestNamedFifo::receivedFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("expected");

    const QByteArray hello = dataFrame(9, "hello");
    // The frame is 16 + 5 = 21 bytes, cut into 5, 13 and 3. The first cut falls inside the type
    // field, the second after "he", so both header and payload have to be put together from
    // several reads.
    QTest::newRow("data frame split across writes")
        << QList<QByteArray>{hello.left(5), hello.mid(5, 13), hello.mid(18)}
        << QStringList{QStringLiteral("data:9:hello")};
    QTest::newRow("frames back to back in one write")
        << QList<QByteArray>{dataFrame(1, "ab") + frame(4, 3, 4) + dataFrame(2, "c")}
        << QStringList{QStringLiteral("data:1:ab"), QStringLiteral("custom:3:4"),
                       QStringLiteral("data:2:c")};
    // The custom frame behind it shows that no byte is taken as payload when the length is 0.
    QTest::newRow("zero-length data frame is delivered empty")
        << QList<QByteArray>{dataFrame(7, QByteArray()) + frame(4, 1, 2)}
        << QStringList{QStringLiteral("data:7:"), QStringLiteral("custom:1:2")};
    QByteArray badMagic = frame(4, 8, 8);
    badMagic[0] = 0x7f;
    // Both bad frames are skipped as 16 bytes each, which keeps the parser aligned for the third.
    // The link stays up, since no "closed" is expected.
    QTest::newRow("wrong magic and unknown type are dropped")
        << QList<QByteArray>{badMagic + frame(9, 1, 1) + frame(4, 5, 6)}
        << QStringList{QStringLiteral("custom:5:6")};
}

void TestNamedFifo::receivedFrames()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, expected);

    RecordingObserver observer; // outlives the reader thread that calls it
    Fifo::NamedFifo creator;
    QVERIFY(creator.Init(inPath, outPath, true));
    QVERIFY(creator.Start(&observer));
    RawPeer peer;
    QVERIFY(peer.open(inPath, outPath));
    QVERIFY(peer.send(frame(1, 0, 0)));
    QTRY_COMPARE(observer.count(QStringLiteral("connected")), 1);

    for (const QByteArray &piece : pieces) {
        QVERIFY(peer.send(piece));
        // Gives the reader time to take each piece on its own; without the pause the pieces could
        // merge in the pipe and the split would go untested.
        QTest::qWait(30);
    }
    expected.prepend(QStringLiteral("connected"));
    QTRY_COMPARE(observer.events(), expected);
}

void TestNamedFifo::announcedLengthCap_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("delivered");

    // The limit is inclusive: 65536 is delivered, 65537 is refused.
    QTest::newRow("64 KiB is taken") << 64 * 1024 << true;
    QTest::newRow("one byte more drops the link") << 64 * 1024 + 1 << false;
}

void TestNamedFifo::announcedLengthCap()
{
    QFETCH(int, length);
    QFETCH(bool, delivered);

    // The observers outlive both reader threads that call them.
    RecordingObserver observer;
    RecordingObserver otherObserver;
    Fifo::NamedFifo creator;
    QVERIFY(creator.Init(inPath, outPath, true));
    QVERIFY(creator.Start(&observer));
    {
        RawPeer peer;
        QVERIFY(peer.open(inPath, outPath));
        QVERIFY(peer.send(frame(1, 0, 0)));
        // The greeting's answer is read off here so that the next 16 bytes can be compared with
        // the goodbye frame below.
        QCOMPARE(peer.read(16), frame(1, 0, 0));
        QTRY_COMPARE(observer.count(QStringLiteral("connected")), 1);

        // Header first, then the payload as fast as the pipe takes it.
        QVERIFY(peer.send(frame(3, quint32(length), 4)));
        const QByteArray payload(length, 'z');
        // Refused as soon as the header is read: the rest finds no reader.
        QCOMPARE(peer.sendAll(payload), delivered);
        if (delivered) {
            QTRY_COMPARE(observer.events().size(), 2);
            QCOMPARE(observer.events().at(1),
                     QStringLiteral("data:4:") + QString::fromLatin1(payload));
            return;
        }
        // The creator tells the peer to go and reports the link closed.
        QCOMPARE(peer.read(16), frame(2, 0, 0));
        QTRY_COMPARE(observer.events(),
                     (QStringList{QStringLiteral("connected"), QStringLiteral("closed")}));
    }

    // Once that peer has gone, a new one connects as usual.
    Fifo::NamedFifo other;
    // Joins the existing pipes instead of creating them, so this also shows that the creator kept
    // them after dropping the first peer. RawPeer closed its ends when its scope ended.
    QVERIFY(other.Init(inPath, outPath, false));
    QVERIFY(other.Start(&otherObserver));
    QTRY_COMPARE(otherObserver.count(QStringLiteral("connected")), 1);
    QTRY_COMPARE(observer.count(QStringLiteral("connected")), 2);
    QVERIFY(other.WriteData(1, "ok", 2));
    QTRY_COMPARE(observer.events().last(), QStringLiteral("data:1:ok"));
}

void TestNamedFifo::handshakeAndReconnect()
{
    // The observers outlive both reader threads that call them.
    RecordingObserver creatorEvents;
    RecordingObserver otherEvents;
    Fifo::NamedFifo creator;
    Fifo::NamedFifo other;
    QVERIFY(creator.Init(inPath, outPath, true, 0600));
    QVERIFY(creator.Start(&creatorEvents));
    // Without a peer the creator just waits: its reader runs, but no event is reported.
    QTest::qWait(50);
    QCOMPARE(creatorEvents.events(), QStringList());
    QCOMPARE(creator.getState(), int(Fifo::NamedFifo::StateReaderRunning));

    for (int visit = 1; visit <= 2; ++visit) {
        if (visit == 1)
            QVERIFY(other.Init(inPath, outPath, false));
        // The second visit restarts the same side without a new Init.
        QCOMPARE(other.getState(), int(Fifo::NamedFifo::StateInitialised));
        QVERIFY(other.Start(&otherEvents));
        QTRY_COMPARE(creatorEvents.count(QStringLiteral("connected")), visit);
        QTRY_COMPARE(otherEvents.count(QStringLiteral("connected")), visit);

        QVERIFY(creator.WriteData(visit, "to-other", 8));
        QVERIFY(other.Write(visit, 99));
        // Traffic is checked in both directions on each visit, with the visit number in the frame
        // so that an event left from the first visit cannot satisfy the second.
        QTRY_COMPARE(otherEvents.events().last(), QStringLiteral("data:%1:to-other").arg(visit));
        QTRY_COMPARE(creatorEvents.events().last(), QStringLiteral("custom:%1:99").arg(visit));

        other.Stop();
        QTRY_COMPARE(creatorEvents.count(QStringLiteral("closed")), visit);
        // A departing peer ends the connection but not the creator's reader, which is what makes
        // the second visit possible.
        QCOMPARE(creator.getState(), int(Fifo::NamedFifo::StateReaderRunning));
        QTRY_VERIFY(!creator.WriteData(0, "x", 1));
    }
    // Exactly once per connection on each side.
    QTest::qWait(100);
    QCOMPARE(creatorEvents.count(QStringLiteral("connected")), 2);
    QCOMPARE(otherEvents.count(QStringLiteral("connected")), 2);

    // The creator leaving ends the other side's reader.
    QVERIFY(other.Start(&otherEvents));
    QTRY_COMPARE(otherEvents.count(QStringLiteral("connected")), 3);
    QCOMPARE(other.getState(), int(Fifo::NamedFifo::StateReaderRunning));
    // The baseline makes the check independent of how many "closed" events the earlier visits and
    // Stop calls left behind.
    const int closedBefore = otherEvents.count(QStringLiteral("closed"));
    creator.Term();
    QTRY_COMPARE(otherEvents.count(QStringLiteral("closed")), closedBefore + 1);
    // Unlike the creator, the joining side does not wait for a new partner: its reader ends and it
    // is back where Init left it.
    QTRY_COMPARE(other.getState(), int(Fifo::NamedFifo::StateInitialised));
    QVERIFY(creatorEvents.allOnReaderThread());
    QVERIFY(otherEvents.allOnReaderThread());
}

void TestNamedFifo::pipeModesIgnoreUmask_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("processUmask");

    QTest::newRow("askpass pair 0600, umask 0077") << 0600 << 0077;
    // The usual masking would turn 0766 into 0744 here, and 0600 into 0 in the next row. Both must
    // come out unmasked.
    QTest::newRow("tray pair 0766, umask 0022") << 0766 << 0022;
    QTest::newRow("0600 under umask 0777") << 0600 << 0777;
}

void TestNamedFifo::pipeModesIgnoreUmask()
{
    QFETCH(int, mode);
    QFETCH(int, processUmask);

    // Something already there is replaced by the FIFO.
    const std::string dir = inPath.substr(0, inPath.rfind('/'));
    QVERIFY(Fifo::NamedFifo::makeDirForPath(inPath));
    QFile stale(QString::fromStdString(inPath));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QVERIFY(::rmdir(dir.c_str()) != 0); // not empty: the stale file is there

    // The umask belongs to the whole process, so it is changed only around Init. It is restored
    // before the result is checked, because a failing QVERIFY returns at once and would leave
    // later tests with the altered mask.
    const mode_t previous = ::umask(mode_t(processUmask));
    Fifo::NamedFifo creator;
    // Its parent directory does not exist yet, so Init has to create that too. It must end up as
    // 0755 even under umask 0777.
    const std::string nested = dir + "/deeper/pair.out";
    const bool made = creator.Init(inPath, nested, true, mode_t(mode));
    ::umask(previous);
    QVERIFY(made);

    for (const std::string &path : {inPath, nested}) {
        struct stat st;
        QCOMPARE(::stat(path.c_str(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        // The mask removes the file type bits and keeps the permission, set-id and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), mode);
    }
    struct stat st;
    QCOMPARE(::stat((dir + "/deeper").c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0755);
}

void TestNamedFifo::initAndTermEdges()
{
    RecordingObserver observer; // outlives the reader thread that calls it
    Fifo::NamedFifo other;
    // The joining side cannot create pipes, so it fails while there is no creator, and Start fails
    // after the failed Init.
    QVERIFY(!other.Init(inPath, outPath, false));
    QVERIFY(!other.Start(&observer));

    Fifo::NamedFifo creator;
    QVERIFY(creator.Init(inPath, outPath, true));
    QVERIFY(creator.Start(&observer));
    // Term removes both pipes and forgets the paths' setup: a second Term does no harm, but Start
    // is refused until another Init.
    creator.Term();
    QVERIFY(!Fifo::NamedFifo::isFileExists(inPath));
    QVERIFY(!Fifo::NamedFifo::isFileExists(outPath));
    QCOMPARE(creator.getState(), int(Fifo::NamedFifo::StateNotInitialised));
    creator.Term();
    QVERIFY(!creator.Start(&observer));
}

void TestNamedFifo::writerGivesUpOnFullPipe()
{
    RecordingObserver observer; // outlives the reader thread that calls it
    Fifo::NamedFifo creator(300);
    QVERIFY(creator.Init(inPath, outPath, true));
    QVERIFY(creator.Start(&observer));
    RawPeer peer; // connects, then never reads
    QVERIFY(peer.open(inPath, outPath));
    QVERIFY(peer.send(frame(1, 0, 0)));
    QTRY_COMPARE(observer.count(QStringLiteral("connected")), 1);

    // 60 KiB stays below the 64 KiB frame cap, so a refused write comes from the full pipe and not
    // from the frame's size.
    const QByteArray block(60 * 1024, 'w');
    QElapsedTimer timer;
    timer.start();
    int accepted = 0;
    // Stops at the first refused write; the bound of 100 keeps a pipe that never fills from
    // looping forever. With a 64 KiB pipe the first block fits and the second does not, so
    // accepted would end at 1.
    while (creator.WriteData(1, block.constData(), unsigned(block.size())) && accepted < 100)
        ++accepted;
    QVERIFY2(accepted < 100, "the pipe never filled");
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // The link is given up rather than left with half a frame in it.
    QVERIFY(!creator.Write(1, 2));
}

// Runs on QCoreApplication, so no display is needed. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNamedFifo)
#include "tst_namedfifo.moc"
