/*
 * Starts a UPS simulator as a child process, lets a UPSController connect to it, and sends the
 * controller one console command after another. initTestCase reads the terminal name the simulator
 * prints, writes it into the device list and the parameter file under a temporary root, and puts
 * recording peers on the bus. The test slot builds the controller after that, since the controller
 * needs all of it. The buzzer and self-test orders are checked twice: by the reply on the bus and
 * by the line the simulator prints.
 */
#include "BusTestComponents.h"
#include "Communication.h"
#include "EscapeSequence.h"
#include "MessageGrammar.h"
#include "RecordingPeer.h"
#include "UPSController.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Milliseconds, as an upper bound for waits on the other process; a wait ends as soon as its
// condition holds.
constexpr int kWait = 15000;

bool writeFile(const QString &path, const QByteArray &content)
{
    // The result is not looked at: if the folder could not be made, the open below fails and the
    // function returns false.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

// The console's UPS operations through the bus, the UPS controller, the device layer
// and the real UPS access library, to the UPS simulator on a pseudo-terminal.
class TestUpsConsoleSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void operationsReachTheUps();

private:
    std::string send(const std::string &message);
    // Waits for the simulator to report the line, keeping what it read.
    bool simulatorReports(const QByteArray &line);

    // Members are destroyed in reverse order, so the controller goes before the peers, the peers
    // before the bus, and the directory last.
    QTemporaryDir m_root{"/tmp/upscons-XXXXXX"};
    QProcess m_simulator;
    // Grows over the whole run and is not cleared, so a line seen once is found at once by a later
    // simulatorReports.
    QByteArray m_reports;
    QString m_port;
    std::unique_ptr<Communication> m_bus;
    std::vector<std::unique_ptr<RecordingPeer>> m_peers;
    // Not owned: this and m_eventLog point into m_peers and dangle once it is cleared.
    RecordingPeer *m_login = nullptr;
    RecordingPeer *m_eventLog = nullptr;
    std::unique_ptr<UPSController> m_controller;
};

void TestUpsConsoleSimulator::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toUtf8());
    const QString scenario = m_root.filePath("on-line.scn");
    QVERIFY(writeFile(scenario, "model SIMUPS-1000\n"));
    m_simulator.setProgram(UPSSIM_PROGRAM);
    m_simulator.setArguments({scenario});
    m_simulator.start();
    QVERIFY(m_simulator.waitForStarted(kWait));
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator.canReadLine(), kWait);
    // The first line is the terminal's path. It is consumed here, so m_reports starts behind it.
    const QString slave = QString::fromUtf8(m_simulator.readLine()).trimmed();
    QVERIFY2(slave.startsWith("/dev/"), qPrintable(slave));
    // With a terminal /dev/pts/3 the port is "COM:/dev/pts/3"; the device list below takes the
    // bare path, UPSParam.ini the prefixed one.
    m_port = "COM:" + slave;

    const QString programs = m_root.path() + "/usr/local/bin/KAVEX/VYX/1.0/";
    for (const char *name : {"KavexUPSModels.conf", "KavexUPSRanges.conf"}) {
        QFile source(QString(UPSLIB_DATA_DIR) + "/" + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(programs + name, source.readAll()));
    }
    QVERIFY(writeFile(programs + "KavexUPSDevices.conf",
                      "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n"));
    // Search kind 1 accepts a serial port when PARAM_SEARCH_COM lists it, so the terminal has to
    // be named here.
    QVERIFY(writeFile(
        m_root.path() + "/var/lib/KAVEX/VYX/1.0/INI/UPSParam.ini",
        "[UPS_PARAM]\nPARAM_DATA_COMSEARCH_TYPE=1\nPARAM_SEARCH_COM=" + m_port.toUtf8() + "\n"));

    m_bus = std::make_unique<Communication>();
    // Each peer lives on the heap, so the returned pointer stays good when the vector grows.
    const auto add = [this](const std::string &name, RecordingPeer::Answer answer) {
        m_peers.push_back(std::make_unique<RecordingPeer>(m_bus.get(), name, std::move(answer)));
        return m_peers.back().get();
    };
    const auto ok = [](const std::string &) { return std::string("OK"); };
    add("RetarderController", ok);
    add("TimerController", [](const std::string &m) {
        return std::string(m.rfind("CREATE_TIMER_ACTION(", 0) == 0 ? "7" : "SUCCESSFUL");
    });
    m_eventLog = add("EventLogComponent", [](const std::string &) { return "RES_EVENTLOG{0}"; });
    m_login = add("LoginController", ok);
    add("TrayIconController", ok);
    add("OutputLogController", ok);
}

void TestUpsConsoleSimulator::cleanupTestCase()
{
    // Null when the test slot did not get as far as building it. The controller holds a bus
    // pointer and must end before peers and bus.
    if (m_controller) {
        m_controller->Term();
        m_controller.reset();
    }
    m_peers.clear();
    m_bus.reset();
    m_simulator.terminate();
    m_simulator.waitForFinished(kWait);
}

std::string TestUpsConsoleSimulator::send(const std::string &message)
{
    CommunicationData reply;
    // "Error" equals none of the expected replies, so a failed call shows up in the caller's
    // comparison.
    if (m_bus->call(busAddress("Tester"), busAddress("UPSController"), CommunicationData(message),
                    &reply) < 0)
        return "Error";
    return reply.getMessage();
}

bool TestUpsConsoleSimulator::simulatorReports(const QByteArray &line)
{
    QElapsedTimer waited;
    waited.start();
    // The added newline keeps "ORDER T" from matching the start of a longer line. A 200 ms wait
    // without output is no failure; the loop condition decides.
    while (!m_reports.contains(line + "\n") && waited.elapsed() < kWait) {
        m_simulator.waitForReadyRead(200);
        m_reports += m_simulator.readAllStandardOutput();
    }
    return m_reports.contains(line + "\n");
}

void TestUpsConsoleSimulator::operationsReachTheUps()
{
    m_controller = std::make_unique<UPSController>(m_bus.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);

    // The identifier the console reads from the UPS list.
    const std::string list = send("GET_UPS_LIST");
    // Parse moves a cursor through writable text, so it gets a copy. The text values are plain
    // pointers, so copy and area stay in scope while they are read.
    std::string copy = list;
    char *cursor = &copy[0];
    std::string area(list.size() + 1, '\0');
    char *areaCursor = &area[0];
    parameter values[DISPATCH_MAX_VALUES];
    QCOMPARE(Parse(&cursor, "RES_GET_UPS_LIST{%n}{%s,%s,%s,%n,%n}", values, &areaCursor), 0);
    // values[0] is the number in the first braces; identifier, port and model follow as 1, 2 and
    // 3.
    const std::string id = values[1].value.text;
    QCOMPARE(QString::fromStdString(values[2].value.text), m_port);
    QCOMPARE(std::string(values[3].value.text), std::string("SIMUPS-1000"));
    const std::string quotedId = EscapeSequence::encode(id);

    // Drops the events of the connection, so that the comparison below sees just those of the two
    // orders.
    m_eventLog->received.clear();
    QCOMPARE(send("EXEC_BUZZER_TEST(" + quotedId + ")"), std::string("RES_EXEC_BUZZER_TEST{0}"));
    QVERIFY2(simulatorReports("ORDER Bt"), m_reports.constData());

    QCOMPARE(send("EXEC_SELF_TEST(" + quotedId + ")"), std::string("RES_EXEC_SELF_TEST{0}"));
    QVERIFY2(simulatorReports("ORDER T"), m_reports.constData());
    QCOMPARE(send("GET_SELF_TEST_RESULT(" + quotedId + ")"),
             std::string("RES_GET_SELF_TEST_RESULT{0}{1,\"\"}"));

    const QString detail = "\"UPS(SIMUPS-1000/" + m_port + ")\")";
    QCOMPARE(m_eventLog->received,
             QStringList({"EVENTLOG(1046, " + detail, "EVENTLOG(1047, " + detail}));

    QCOMPARE(send("SEND_UPS_RAW_COMMAND(" + quotedId + ",\"Si ?\")"),
             std::string("RES_SEND_UPS_RAW_COMMAND{0}{\"SIMUPS-1000\"}"));
}

QTEST_GUILESS_MAIN(TestUpsConsoleSimulator)
#include "tst_upsconsolesimulator.moc"
