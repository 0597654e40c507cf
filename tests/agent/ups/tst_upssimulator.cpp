/*
 * Takes the device layer through a full session with a simulated UPS: find the port, open it, read
 * its properties, adopt the handle, then watch for a mains failure. Set-up starts the simulator,
 * learns its pseudo-terminal from the first output line and writes the library's data files around
 * that path. The opening thread yields a handle, the reading thread uses it, and the layer takes
 * it over last. The scenario is timed, so the steps before the observing loop must finish before
 * the simulated mains goes off.
 */
#include "CommonDirUtils.h"
#include "UPSConnectThread.h"
#include "UPSDataThread.h"
#include "UPSDllUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {
// Pause between two observations, in milliseconds, like the timeout below.
constexpr int kCycleMs = 1000;
constexpr int kWait = 15000;

// The result of mkpath is not checked separately, because opening the file fails if the directory
// is absent. Comparing the sizes also turns a short write into a failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

// The device layer drives the real library over the serial transport to a simulated
// UPS on a pseudo-terminal, the way the UPS controller does.
class TestUpsSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensIdentifiesAndSeesMainsFail();

private:
    QTemporaryDir m_root{"/tmp/upssim-XXXXXX"};
    QProcess m_simulator;
    QString m_port;
};

void TestUpsSimulator::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toUtf8());
    // Mains fails a few seconds in, after the connection has been adopted.
    const QString scenario = m_root.filePath("mains.scn");
    QVERIFY(writeFile(scenario, "model SIMUPS-1000\ndrain 0.2\nat 6 mains off\n"));
    m_simulator.setProgram(UPSSIM_PROGRAM);
    m_simulator.setArguments({scenario});
    m_simulator.start();
    QVERIFY(m_simulator.waitForStarted(kWait));
    // Keeps the event loop running, which QProcess needs to collect output. The simulator's first
    // line must be the path of its terminal.
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator.canReadLine(), kWait);
    const QString slave = QString::fromUtf8(m_simulator.readLine()).trimmed();
    QVERIFY2(slave.startsWith("/dev/"), qPrintable(slave));
    // The library's port names carry a prefix, so "/dev/pts/3" becomes "COM:/dev/pts/3".
    m_port = "COM:" + slave;

    const QString data = m_root.path() + "/usr/local/bin/KAVEX/VYX/1.0/";
    for (const char *name : {"KavexUPSModels.conf", "KavexUPSRanges.conf"}) {
        QFile source(QString(UPSLIB_DATA_DIR) + "/" + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(data + name, source.readAll()));
    }
    // Written after the simulator has started, because the terminal's path is not known earlier.
    // The fields are separated by tabs.
    QVERIFY(
        writeFile(data + "KavexUPSDevices.conf", "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n"));
}

void TestUpsSimulator::cleanupTestCase()
{
    // Waiting after the request to stop keeps the QProcess member from being destroyed while its
    // program is still running.
    m_simulator.terminate();
    m_simulator.waitForFinished(kWait);
}

void TestUpsSimulator::opensIdentifiesAndSeesMainsFail()
{
    UPSDllUtils layer;
    const std::vector<std::string> ports = layer.getOpenPortList(1, {m_port.toStdString()});
    QVERIFY(std::find(ports.begin(), ports.end(), m_port.toStdString()) != ports.end());

    UPSConnectThread opener;
    // The spy is connected before the thread starts, so the completion signal cannot slip past it.
    QSignalSpy opened(&opener, &UPSConnectThread::completeOpenUps);
    QVERIFY(opener.startOpenUps({m_port.toStdString()}));
    QTRY_VERIFY_WITH_TIMEOUT(opened.size() >= 1, kWait);
    QCOMPARE(opened.at(0).at(0).toInt(), 0);
    QCOMPARE(opened.at(0).at(1).toInt(), 1);
    // A bit mask; bit 0x2 stands for the mains failure and must still be clear at this point.
    const unsigned long abnormal = opened.at(0).at(2).value<unsigned long>();
    QCOMPARE(abnormal & 0x2UL, 0UL); // mains is still on
    const OpenUpsResult result = opener.getOpenUpsResult();
    QCOMPARE(result.model, std::string("SIMUPS-1000"));
    QCOMPARE(QString::fromStdString(result.port), m_port);

    UPSDataThread reader;
    QSignalSpy read(&reader, &UPSDataThread::completeGetProperty);
    QVERIFY(reader.startGetProperty(result.handle));
    QTRY_VERIFY_WITH_TIMEOUT(read.size() >= 1, kWait);
    QCOMPARE(read.at(0).at(0).toInt(), 0);
    // The reader hands back the same handle it was given, so the layer below adopts the connection
    // that the opener made.
    QCOMPARE(reader.getGetPropertyResult(), result.handle);

    // The model and port given here reappear in the event text checked below, in the form
    // "UPS(model/port)".
    layer.setEventLogModelName(result.model, result.port);
    layer.initUpsInfo(reader.getGetPropertyResult());
    layer.updateAbnormalFalg(abnormal & 0x2);
    layer.setConnectStatus(UPS_CONNECT_CONNECTED);
    const upsConnectInfo info = layer.getUpsConnectInfo("");
    QCOMPARE(info.model, std::string("SIMUPS-1000"));
    QVERIFY(layer.isValidSerialNumber());
    QVERIFY(!info.serial.empty());
    QCOMPARE(layer.getUPSIdentifyInfo(), info.serial + info.model);
    QCOMPARE(info.commState, std::string("1"));
    QCOMPARE(layer.getCacheUpsStatusCnvUI(), 0);
    QCOMPARE(layer.getEventLogMsg(2001, ""), "UPS(SIMUPS-1000/" + m_port.toStdString() + ")");
    // The library refuses a raw command of 16 characters; a short one gets its reply.
    QCOMPARE(layer.sendRawCommandForUI("ABCDEFGHIJKLMNOP"), std::string());
    QCOMPARE(layer.sendRawCommandForUI("Si ?"), std::string("SIMUPS-1000"));

    // Observe once per cycle until the simulator reports the failure, then at most
    // two more cycles for the event.
    QByteArray reports;
    // Stays at -1 until the failure is seen. That cycle raises it to 0 and the next two to 1 and
    // 2, which ends the loop.
    int cyclesSinceFailure = -1;
    QList<int> events;
    QElapsedTimer running;
    running.start();
    // Ends on the event, on two further cycles without it, or after 45 seconds if the simulator
    // never reports a failure.
    while (!events.contains(2001) && cyclesSinceFailure < 2 && running.elapsed() < 3 * kWait) {
        QTest::qWait(kCycleMs);
        // Output is collected over all cycles, because a report may arrive split between two
        // reads. It is read before observing, so the count starts with an observation made after
        // the failure.
        reports += m_simulator.readAllStandardOutput();
        const bool failed = reports.contains("MAINS OFF");
        const std::vector<int> found = layer.observeUpsInfo();
        events.append(QList<int>(found.begin(), found.end()));
        if (failed)
            ++cyclesSinceFailure;
        QVERIFY2(!events.contains(2010), "the connection was lost");
    }
    // Tells a simulator that never cut the mains apart from a layer that missed the event, which
    // the next check covers.
    QVERIFY2(reports.contains("MAINS OFF"), reports.constData());
    QVERIFY2(events.contains(2001),
             qPrintable(QString("cycles after failure: %1").arg(cyclesSinceFailure)));
    // The cached status code was 0 while mains was on and must have changed with the event.
    QCOMPARE(layer.getCacheUpsStatusCnvUI(), 7);
    QVERIFY(layer.closeUPS());
}

QTEST_GUILESS_MAIN(TestUpsSimulator)
#include "tst_upssimulator.moc"
