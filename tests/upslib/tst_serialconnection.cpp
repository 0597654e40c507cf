/*
 * Exercises the serial transport over pseudo-terminals, from line settings and reply framing up to
 * the public ut_ calls. Most tests start the simulator with a scenario, read the port path from
 * its first line of output and list that port in a device table, because a connection opens listed
 * names and refuses others. Later output lines are gathered as reports of what the simulated UPS
 * did. Where the timing of bytes matters, a test opens a raw pseudo-terminal instead and plays the
 * UPS from a thread. init and cleanup run around each data row, so each row has its own directory
 * and simulator.
 */
#include "CUPS_SerialConnection.h"
#include "CUPS_TermiosSerialConnection.h"
#include "DeviceTableFile.h"
#include "KavexUPSLib.h"
#include "TransportCodes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace kups;

namespace {
// Whether a program without the right to pass over a terminal's exclusive
// mode (CAP_SYS_ADMIN, dropped when this test runs as root) opens path.
bool plainProgramOpens(const QString &path)
{
    // sh receives the path as $0, so it needs no quoting inside the script. The redirection opens
    // it for reading and writing, and a failure ends the shell with a nonzero status.
    const QStringList open = {"sh", "-c", "exec 3<>\"$0\"", path};
    QProcess program;
    // A program started by root would keep CAP_SYS_ADMIN, so setpriv removes it first. Other users
    // run the shell directly.
    if (::geteuid() == 0)
        program.start("setpriv",
                      QStringList{"--bounding-set=-sys_admin", "--inh-caps=-sys_admin", "--"} +
                          open);
    else
        program.start(open.first(), open.mid(1));
    // A timeout, a crash or a failed start also yields false, so a false result means most beside
    // a true one for the same path, as in portIsNotShared.
    return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit &&
           program.exitCode() == 0;
}

// A pseudo-terminal without line processing, the test playing the UPS on master.
bool openRawPty(int *master, int *slave)
{
    // On success the caller owns both descriptors and has to close them.
    if (::openpty(master, slave, nullptr, nullptr, nullptr) != 0)
        return false;
    // By default a terminal echoes, turns CR into LF and holds input until a line is complete.
    // Each of these would spoil an exchange in which CR ends the message.
    struct termios raw;
    ::tcgetattr(*slave, &raw);
    ::cfmakeraw(&raw);
    return ::tcsetattr(*slave, TCSANOW, &raw) == 0;
}
} // namespace

// Serial transport against the UPS simulator on a pseudo-terminal.
class TestSerialConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void probe_data();
    void probe();
    void replyText_data();
    void replyText();
    void silentPortIsRefused();
    void unlistedNameTouchesNoPort();
    void noisyLineGives999();
    void portIsNotShared();
    void replyInPieces_data();
    void replyInPieces();
    void statusFollowsTheScenario();
    void outletStateReadsBackAsWritten_data();
    void outletStateReadsBackAsWritten();

private:
    // Starts the simulator on a scenario and lists its port; returns the port path.
    QString startSimulator(const QString &scenario);
    bool waitForReport(const QString &line, int timeoutMs);

    QTemporaryDir *m_dir = nullptr;
    QProcess *m_sim = nullptr;
    // Collects the reports of the whole row, so a line that arrived during an earlier wait is
    // still found later.
    QStringList m_reports;
};

void TestSerialConnection::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    qputenv("VYX_ROOT", m_dir->path().toLocal8Bit());
    m_reports.clear();
}

void TestSerialConnection::cleanup()
{
    if (m_sim) {
        // Asks the simulator to end and kills it after 3 s. The last wait collects the process, so
        // that the QProcess is not deleted while it is still running.
        m_sim->terminate();
        if (!m_sim->waitForFinished(3000))
            m_sim->kill();
        m_sim->waitForFinished(1000);
        delete m_sim;
        m_sim = nullptr;
    }
    setDeviceTableFile("");
    // Deleting the QTemporaryDir removes the scenario and the device table with it.
    delete m_dir;
    m_dir = nullptr;
}

QString TestSerialConnection::startSimulator(const QString &scenario)
{
    const QString file = m_dir->filePath("test.scn");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the simulator reads it. The device table below is written the same way before it is
    // put to use.
    std::ofstream(file.toStdString()) << scenario.toStdString();
    m_sim = new QProcess;
    // Error output goes straight to the test's own. Standard output stays readable here, as it
    // carries the port path and the reports.
    m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sim->start(UPSSIM_PATH, {file});
    if (!m_sim->waitForStarted(5000))
        return QString();
    QElapsedTimer timer;
    timer.start();
    // waitForReadyRead can return with part of a line, so the loop goes on until a whole line is
    // there or 5 s have passed. Without one the returned path is empty, which callers check.
    while (!m_sim->canReadLine() && timer.elapsed() < 5000)
        m_sim->waitForReadyRead(100);
    const QString pty = QString::fromLocal8Bit(m_sim->readLine()).trimmed();
    const std::string devices = m_dir->filePath("devices.conf").toStdString();
    std::ofstream(devices) << "VENDOR\t0\nSERIAL\t" << pty.toStdString() << "\n";
    setDeviceTableFile(devices);
    return pty;
}

bool TestSerialConnection::waitForReport(const QString &line, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Returns at once if the line has been seen before. Otherwise it takes in output in steps of
    // up to 50 ms and keeps the other lines for later calls.
    while (!m_reports.contains(line) && timer.elapsed() < timeoutMs) {
        m_sim->waitForReadyRead(50);
        while (m_sim->canReadLine())
            m_reports << QString::fromLocal8Bit(m_sim->readLine()).trimmed();
    }
    return m_reports.contains(line);
}

void TestSerialConnection::probe_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("code");

    QTest::newRow("46-character status line") << QString() << 0;
    // Open sends "Q1" and accepts a status line of exactly 46 characters; this row and the next
    // lie one to either side.
    QTest::newRow("45 characters") << QString(45, 'x') << 901;
    QTest::newRow("47 characters") << QString(47, 'x') << 901;
}

void TestSerialConnection::probe()
{
    QFETCH(QString, reply);
    QFETCH(int, code);

    // An empty reply column leaves the simulator to its own status line; otherwise the scenario
    // overrides the answer to "Q1".
    const QString pty = startSimulator(reply.isEmpty() ? "" : "reply Q1 = " + reply + "\n");
    QVERIFY(!pty.isEmpty());
    CUPS_SerialConnection conn;
    std::string list;
    // Listing the devices also makes them known to the connection, so this test opens its port
    // without calling UpdateDeviceList.
    conn.ListupDevices(list);
    QCOMPARE(QString::fromStdString(list), "COM:" + pty);
    // The line settings belong to the terminal, so another descriptor shows
    // them; it is opened first, as the open port admits no other.
    const int fd = ::open(pty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QCOMPARE(conn.OpenConnection(("COM:" + pty).toLocal8Bit().constData()), code);
    QCOMPARE(conn.IsOpen(), code == 0);
    if (code != 0) {
        ::close(fd);
        return;
    }
    QCOMPARE(QString::fromStdString(conn.GetUPSType()), pty);
    struct termios t;
    QCOMPARE(::tcgetattr(fd, &t), 0);
    ::close(fd);
    QCOMPARE(cfgetispeed(&t), speed_t(B2400));
    QCOMPARE(cfgetospeed(&t), speed_t(B2400));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    // Together with CS8 this means eight data bits, no parity, one stop bit and no RTS/CTS
    // handshake.
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    // With CLOCAL the modem control lines are ignored, and without CREAD nothing would be
    // received.
    QVERIFY(t.c_cflag & CLOCAL);
    QVERIFY(t.c_cflag & CREAD);
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    // ICRNL would turn the CR that ends a reply into LF, and XON/XOFF would take two byte values
    // out of the data.
    QCOMPARE(t.c_iflag & (ICRNL | IXON | IXOFF), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
}

void TestSerialConnection::replyText_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");

    const QString seventy = QString(35, 'a') + QString(35, 'b');
    // Of the 70 characters all 35 'a' and the first 29 'b' are kept.
    QTest::newRow("70 characters are cut to 64") << seventy << seventy.left(64);
    QTest::newRow("CR inside the reply is dropped") << QString("AB\\rCD") << QString("ABCD");
}

void TestSerialConnection::replyText()
{
    QFETCH(QString, reply);
    QFETCH(QString, text);

    const QString pty = startSimulator("model SIM-TEST\nreply XX = " + reply + "\n");
    QVERIFY(!pty.isEmpty());
    CUPS_SerialConnection conn;
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection(("COM:" + pty).toLocal8Bit().constData()), 0);
    std::string got;
    QCOMPARE(conn.SendCommand("XX", got), 0);
    QCOMPARE(QString::fromStdString(got), text);
    // What was left of a long reply is drained before the next command.
    QCOMPARE(conn.SendCommand("Si ?", got), 0);
    // The 6 characters beyond the 64th would otherwise stand in front of the model name.
    QCOMPARE(QString::fromStdString(got), QString("SIM-TEST"));
}

void TestSerialConnection::silentPortIsRefused()
{
    const QString pty = startSimulator("at 0 silent on\n");
    QVERIFY(!pty.isEmpty());
    CUPS_SerialConnection conn;
    conn.UpdateDeviceList();
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(conn.OpenConnection(("COM:" + pty).toLocal8Bit().constData()), 901);
    // The open waits about 5 s for an answer to its probe before it gives up, unlike an unlisted
    // name, which needs no port at all.
    QVERIFY2(timer.elapsed() >= 4500 && timer.elapsed() < 8000,
             qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!conn.IsOpen());
}

void TestSerialConnection::unlistedNameTouchesNoPort()
{
    const QString pty = startSimulator("");
    QVERIFY(!pty.isEmpty());
    CUPS_SerialConnection conn;
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("COM:/dev/ttyS77"), 901);
    QCOMPARE(conn.OpenConnection(pty.toLocal8Bit().constData()), 901); // no "COM:"
    QVERIFY(!conn.IsOpen());
    // The simulator has no such report. The call serves to collect for 300 ms whatever else it may
    // print, and the next check expects nothing.
    QVERIFY(!waitForReport("never", 300));
    QVERIFY(m_reports.isEmpty());
}

void TestSerialConnection::noisyLineGives999()
{
    int master = -1;
    int slave = -1;
    QVERIFY(openRawPty(&master, &slave));
    std::atomic<bool> stop{false};
    // A byte every 20 ms puts about 15 into each 300 ms pause, so no drain read finds the line
    // quiet.
    std::thread noise([&] {
        while (!stop) {
            (void)::write(master, "~", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    CUPS_TermiosSerialConnection port;
    QVERIFY(!port.openSerialPort(::ttyname(slave), 2400));
    QTest::qWait(100); // noise is waiting before the command
    QElapsedTimer timer;
    timer.start();
    std::string reply = "untouched";
    const int code = port.sendCommand("Q1", reply);
    const qint64 elapsed = timer.elapsed();
    // The thread is joined before the first check after the command, because a failed check
    // returns from the function, and destroying a std::thread that is still joinable ends the
    // program.
    stop = true;
    noise.join();
    port.closeConnection();
    QCOMPARE(code, 999);
    QCOMPARE(QString::fromStdString(reply), QString("untouched"));
    // Five drain reads, each followed by a pause of 300 ms.
    QVERIFY2(elapsed >= 1400 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    // Nothing was written to the line.
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[16];
    // The slave is still open at this point, so -1 from the non-blocking read means that no bytes
    // are waiting, not that the other side has hung up.
    QCOMPARE(::read(master, buffer, sizeof(buffer)), ssize_t(-1));
    ::close(slave);
    ::close(master);
}

// The open port is claimed: another connection of the library is refused
// it (and says why), a program that checks the lock finds it taken, a
// program without privileges cannot open the terminal at all; the first
// connection goes on exchanging, and once it closes the port is free for
// everyone, the simulator's side of the terminal still open.
void TestSerialConnection::portIsNotShared()
{
    const QString pty = startSimulator("");
    QVERIFY(!pty.isEmpty());
    const QByteArray name = ("COM:" + pty).toLocal8Bit();
    CUPS_SerialConnection first;
    first.UpdateDeviceList();
    QCOMPARE(first.OpenConnection(name.constData()), 0);

    CUPS_SerialConnection second;
    second.UpdateDeviceList();
    QCOMPARE(second.OpenConnection(name.constData()), int(TRANSPORT_PORT_HELD));
    QVERIFY(!second.IsOpen());
    void *handle = nullptr;
    // The public interface reports the same refusal with a code of its own.
    QCOMPARE(ut_OpenConnection(&handle, name.constData()), UT_ERR_PORT_BUSY);
    // The result depends on the rights of the test. With CAP_SYS_ADMIN the open passes over the
    // exclusive mode and the lock can be checked; without it the open fails and the block is
    // skipped.
    const int fd = ::open(pty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        // The lock belongs to the open file description of the first connection, so closing fd
        // below does not release it. LOCK_NB makes the call return instead of waiting.
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
        // Saved at once, since close may change errno.
        const int error = errno;
        ::close(fd);
        QCOMPARE(locked, -1);
        QCOMPARE(error, EWOULDBLOCK);
    }
    QVERIFY(!plainProgramOpens(pty));

    std::string reply;
    QCOMPARE(first.SendCommand("Q1", reply), 0);
    QCOMPARE(reply.size(), size_t(46));
    first.CloseConnection();
    QVERIFY(plainProgramOpens(pty));
    // The same object that was refused above can open the port now; the failed attempt left
    // nothing behind that blocks it.
    QCOMPARE(second.OpenConnection(name.constData()), 0);
    QCOMPARE(second.SendCommand("Q1", reply), 0);
    QCOMPARE(reply.size(), size_t(46));
}

void TestSerialConnection::replyInPieces_data()
{
    QTest::addColumn<QString>("waiting");    // on the line before the command
    QTest::addColumn<QStringList>("pieces"); // "delay-ms:text", the delay after the command
    QTest::addColumn<QString>("reply");

    QTest::newRow("one piece") << "" << QStringList{"0:(230.0 OK\r"} << "(230.0 OK";
    // A gap of 10 ms does not end the reply, so both pieces are joined.
    QTest::newRow("pieces within the quiet polls")
        << "" << QStringList{"0:(230", "10:.0 OK\r"} << "(230.0 OK";
    // The 120 ms before the first byte do not count as quiet; after it the gap is again 10 ms.
    QTest::newRow("a slow start counts no quiet polls")
        << "" << QStringList{"120:(230", "130:.0 OK\r"} << "(230.0 OK";
    // The line has been quiet for 300 ms when "LATE" arrives, and by then the reply has been
    // handed over.
    QTest::newRow("a piece after the quiet polls is not part of it")
        << "" << QStringList{"0:(230\r", "300:LATE\r"} << "(230";
    // The late answer of an earlier command does not begin this one's reply.
    QTest::newRow("a late answer waiting before the command")
        << "SIM0000001\r" << QStringList{"0:(230.0 OK\r"} << "(230.0 OK";
}

void TestSerialConnection::replyInPieces()
{
    QFETCH(QString, waiting);
    QFETCH(QStringList, pieces);
    QFETCH(QString, reply);

    int master = -1;
    int slave = -1;
    QVERIFY(openRawPty(&master, &slave));
    CUPS_TermiosSerialConnection port;
    QVERIFY(!port.openSerialPort(::ttyname(slave), 2400));
    const QByteArray early = waiting.toLatin1();
    // Written with the port already open, so the bytes lie in its input when the command starts
    // and have to be drained by it.
    QCOMPARE(::write(master, early.constData(), size_t(early.size())), ssize_t(early.size()));

    // The UPS side: waits for the command's CR, then writes the pieces on time.
    std::thread ups([&] {
        char c = 0;
        while (::read(master, &c, 1) == 1 && c != '\r') {
        }
        const auto start = std::chrono::steady_clock::now();
        for (const QString &piece : pieces) {
            // The delays count from the command's CR and not from the previous piece, so "120" and
            // "130" arrive 10 ms apart.
            std::this_thread::sleep_until(
                start + std::chrono::milliseconds(piece.section(':', 0, 0).toInt()));
            // Takes everything after the first colon, so the text may itself contain colons.
            const QByteArray text = piece.section(QLatin1Char(':'), 1).toLatin1();
            (void)::write(master, text.constData(), size_t(text.size()));
        }
    });
    std::string got;
    const int code = port.sendCommand("Q1", got);
    // The last piece may still be due after the command has returned, so the thread must finish
    // before master is closed and before a failed check can leave the function.
    ups.join();
    port.closeConnection();
    ::close(slave);
    ::close(master);
    QCOMPARE(code, 0);
    QCOMPARE(QString::fromStdString(got), reply);
}

void TestSerialConnection::statusFollowsTheScenario()
{
    const QString pty = startSimulator("at 3 mains off\n");
    QVERIFY(!pty.isEmpty());
    const QByteArray name = ("COM:" + pty).toLocal8Bit();

    char list[128];
    unsigned long size = sizeof(list);
    QCOMPARE(ut_ListDevice(list, &size, UPS_DEVICE_COM_ONLY), UT_SUCCESS);
    QCOMPARE(QByteArray(list), name);
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, name.constData()), UT_SUCCESS);
    char type[128];
    // The size goes in as the capacity of the buffer and is passed by address, so it is set anew
    // for this call.
    size = sizeof(type);
    QCOMPARE(ut_GetConnectionType(handle, type, &size), UT_SUCCESS);
    QCOMPARE(QString(type), pty);

    UPS_STATUS_SET status = {};
    // Has to be read within the 3 s before the scenario switches the mains off.
    QCOMPARE(ut_GetUPSStatus(handle, &status), UT_SUCCESS);
    QCOMPARE(status.upsStatus, uint32_t(UPS_STATUS_NORMAL));
    // The simulator's own report comes first, so the wait that follows measures just how soon the
    // library notices the change.
    QVERIFY(waitForReport("MAINS OFF", 6000));
    // The engine polls "Q1" about every 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(ut_GetUPSStatus(handle, &status) == UT_SUCCESS &&
                                 status.upsStatus == UPS_STATUS_BACKUP,
                             3000);
    QCOMPARE(ut_CloseConnection(handle), UT_SUCCESS);
}

void TestSerialConnection::outletStateReadsBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("outlet");
    QTest::newRow("B") << QByteArray("OUTLET_B_ONOFF") << int(CONTROL_OUTLET_B_STOP)
                       << int(CONTROL_OUTLET_B_START) << "B";
    QTest::newRow("C") << QByteArray("OUTLET_C_ONOFF") << int(CONTROL_OUTLET_C_STOP)
                       << int(CONTROL_OUTLET_C_START) << "C";
}

// The simulator and the library agree: a stopped outlet reads "0" ("Off"),
// a started one "1" ("On"), each as the UPS reports it after the order.
void TestSerialConnection::outletStateReadsBackAsWritten()
{
    QFETCH(QByteArray, key);
    QFETCH(int, stop);
    QFETCH(int, start);
    QFETCH(QString, outlet);
    const QString pty = startSimulator("");
    QVERIFY(!pty.isEmpty());
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, ("COM:" + pty).toLocal8Bit().constData()), UT_SUCCESS);
    // Reads the outlet property afresh on each call. A failed call gives "error", which differs
    // from both values, so the QTRY checks go on polling instead of accepting it.
    auto state = [&] {
        char value[16] = {};
        unsigned long size = sizeof(value);
        return ut_GetProperty(handle, key.constData(), value, &size) == UT_SUCCESS
                   ? QString::fromLatin1(value)
                   : QStringLiteral("error");
    };
    UPS_ATTRIBUTE attribute = {};
    QCOMPARE(ut_GetAttribute(handle, key.constData(), &attribute), UT_SUCCESS);
    QCOMPARE(QString::fromLatin1(attribute.value), QStringLiteral("1:On,0:Off"));
    // The outlet starts switched on, so the stop below is a real change.
    QCOMPARE(state(), QStringLiteral("1"));

    QCOMPARE(ut_ControlOutlet(handle, CONTROL_OUTLET_TYPE(stop)), UT_SUCCESS);
    QVERIFY(waitForReport("OUTLET " + outlet + " OFF", 5000));
    // The report shows that the UPS obeyed. The property follows when the library has read the
    // state back, so it is polled for up to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("0"), 5000);

    QCOMPARE(ut_ControlOutlet(handle, CONTROL_OUTLET_TYPE(start)), UT_SUCCESS);
    QVERIFY(waitForReport("OUTLET " + outlet + " ON", 5000));
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("1"), 5000);
    QCOMPARE(ut_CloseConnection(handle), UT_SUCCESS);
}

QTEST_GUILESS_MAIN(TestSerialConnection)
#include "tst_serialconnection.moc"
