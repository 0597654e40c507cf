#include "UPSConnectThread.h"
#include "UPSDataThread.h"
#include "UpsLayerFixture.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

using namespace UpsLayerFixture;

namespace {
FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

std::vector<std::string> fromQt(const QStringList &list)
{
    std::vector<std::string> texts;
    for (const QString &text : list)
        texts.push_back(text.toStdString());
    return texts;
}

constexpr int kWait = 5000;
} // namespace

class TestUpsConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void portOrder_data();
    void portOrder();
    void deviceListLongerThanFirstBuffer();
    void versionFailureIsLogged();
    void openRun_data();
    void openRun();
    void stopDuringOpenReportsTheHandle();
    void startWhileRunningIsRefused();
    void dataWalk_data();
    void dataWalk();
    void stopDuringDataWalkEndsComplete();
    void identity_data();
    void identity();
    void closeResetsIdentityAndCache();
    void failedCloseKeepsState();

private:
    QTemporaryDir m_root;
};

void TestUpsConnection::initTestCase()
{
    makeRoot(m_root);
}

void TestUpsConnection::init()
{
    fake().reset();
}

void TestUpsConnection::portOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("configured");
    QTest::addColumn<QStringList>("expected");
    const QString a = "COM:/dev/ttyS0", b = "COM:/dev/ttyS1", u = "USB1";
    QTest::newRow("0: USB only") << 0 << QStringList{b} << QStringList{u};
    QTest::newRow("1: configured serial, then USB") << 1 << QStringList{b} << QStringList{b, u};
    QTest::newRow("1: nothing configured") << 1 << QStringList{} << QStringList{u};
    QTest::newRow("1: library's order wins") << 1 << QStringList{b, a} << QStringList{a, b, u};
    QTest::newRow("1: configured port not present")
        << 1 << QStringList{"COM:/dev/ttyUSB9"} << QStringList{u};
    QTest::newRow("2: USB, then every serial") << 2 << QStringList{} << QStringList{u, a, b};
    QTest::newRow("3: nothing") << 3 << QStringList{a, b} << QStringList{};
    QTest::newRow("-1: nothing") << -1 << QStringList{a} << QStringList{};
}

void TestUpsConnection::portOrder()
{
    QFETCH(int, kind);
    QFETCH(QStringList, configured);
    QFETCH(QStringList, expected);
    fake().deviceLists[UPS_DEVICE_COM_ONLY] = "COM:/dev/ttyS0,COM:/dev/ttyS1,";
    fake().deviceLists[UPS_DEVICE_USB_ONLY] = "USB1";
    UPSDllUtils layer;
    QCOMPARE(toQt(layer.getOpenPortList(kind, fromQt(configured))), expected);
}

void TestUpsConnection::deviceListLongerThanFirstBuffer()
{
    // Forty serial ports make a list of well over 256 characters.
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QString("COM:/dev/ttyUSB%1").arg(i);
    fake().deviceLists[UPS_DEVICE_COM_ONLY] = names.join(',').toStdString();
    UPSDllUtils layer;
    fake().takeCalls();
    QCOMPARE(toQt(layer.getCOMDeviceList()), names);
    QCOMPARE(fake().callsStartingWith("ListDevice").size(), size_t(2));

    QVERIFY(!layer.checkDeviceList()); // nothing for the every-transport kind
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] Device Not Found"), kWait);
    fake().deviceLists[UPS_DEVICE_AUTO] = "USB1";
    QVERIFY(layer.checkDeviceList());
}

void TestUpsConnection::versionFailureIsLogged()
{
    fake().versionResult = UT_ERR_IO;
    UPSDllUtils failing;
    QTRY_VERIFY_WITH_TIMEOUT(debugLog().contains("[ERR] getUPSVersionInfo() Failed : -36"), kWait);

    fake().versionResult = 0;
    fake().version = std::string(3000, '9'); // longer than the first buffer
    UPSDllUtils layer;
    QTRY_VERIFY_WITH_TIMEOUT(
        debugLog().contains(QString("[INFO] DLL Version : ") + QString(3000, '9')), kWait);
}

void TestUpsConnection::openRun_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<int>("upsStatus");
    QTest::addColumn<int>("statusResult");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("opened");
    QTest::addColumn<qulonglong>("abnormal");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("cancelled");
    // The stop is this agent's own order, still running.
    QTest::addColumn<bool>("ownStop");
    const qulonglong none = ~0UL;
    const QString b = "COM:/dev/ttyS1";
    QTest::newRow("on line") << QStringList{b} << int(UPS_STATUS_NORMAL) << 0 << 0 << 1
                             << qulonglong(0x2) << b << false << false;
    QTest::newRow("waiting to shut down: cancelled")
        << QStringList{b} << int(UPS_STATUS_WAITING_SHUTDOWN) << 0 << 0 << 1 << qulonglong(0x2) << b
        << true << false;
    QTest::newRow("shutting down: cancelled") << QStringList{b} << int(UPS_STATUS_SHUTDOWN) << 0
                                              << 0 << 1 << qulonglong(0x2) << b << true << false;
    QTest::newRow("communication error") << QStringList{b} << int(UPS_STATUS_CONNECTION_ERROR) << 0
                                         << 0 << 0 << none << b << false << false;
    QTest::newRow("status read fails")
        << QStringList{b} << int(UPS_STATUS_NORMAL) << int(UT_ERR_READ_FAILED) << 0 << 0 << none
        << b << false << false;
    QTest::newRow("first port fails, second opens")
        << QStringList{"COM:/dev/ttyS0", b} << int(UPS_STATUS_NORMAL) << 0 << 0 << 1
        << qulonglong(0x2) << b << false << false;
    QTest::newRow("no port opens")
        << QStringList{"COM:/dev/ttyS0", "USB1"} << int(UPS_STATUS_NORMAL) << 0 << 2 << 0 << none
        << "" << false << false;
    QTest::newRow("waiting for the agent's own stop: kept")
        << QStringList{b} << int(UPS_STATUS_WAITING_SHUTDOWN) << 0 << 0 << 1 << qulonglong(0x2) << b
        << false << true;
    QTest::newRow("own stop ordered, UPS on line")
        << QStringList{b} << int(UPS_STATUS_NORMAL) << 0 << 0 << 1 << qulonglong(0x2) << b << false
        << true;
}

void TestUpsConnection::openRun()
{
    QFETCH(QStringList, ports);
    QFETCH(int, upsStatus);
    QFETCH(int, statusResult);
    QFETCH(int, result);
    QFETCH(int, opened);
    QFETCH(qulonglong, abnormal);
    QFETCH(QString, port);
    QFETCH(bool, cancelled);
    QFETCH(bool, ownStop);

    FakeUpsUnit &unit = standardUnit("COM:/dev/ttyS1");
    unit.status.upsStatus = static_cast<uint32_t>(upsStatus);
    unit.statusResult = statusResult;
    unit.abnormal.flag = 0x2;
    fake().unit("COM:/dev/ttyS0").openResult = UT_ERR_NO_UPS;

    UPSConnectThread thread;
    QSignalSpy done(&thread, &UPSConnectThread::completeOpenUps);
    QVERIFY(thread.startOpenUps(fromQt(ports), ownStop));
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 1, kWait);
    QVERIFY(thread.wait(kWait));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), result);
    QCOMPARE(done.at(0).at(1).toInt(), opened);
    QCOMPARE(done.at(0).at(2).value<unsigned long>(), static_cast<unsigned long>(abnormal));

    const OpenUpsResult outcome = thread.getOpenUpsResult();
    QCOMPARE(QString::fromStdString(outcome.port), port);
    if (port.isEmpty()) {
        QCOMPARE(outcome.handle, UPSDllUtils::INVALID_HANDLE);
    } else {
        QCOMPARE(fake().deviceOf(outcome.handle), port.toStdString());
        QCOMPARE(outcome.model, std::string("UPS700"));
    }

    const std::vector<std::string> calls = fake().takeCalls();
    const std::string device = port.toStdString();
    const auto at = [&](const std::string &call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    const auto cancel = at("Shutdown " + device + " 0 0 0");
    QCOMPARE(cancel != long(calls.size()), cancelled);
    if (cancelled)
        QVERIFY(cancel < at("GetUPSAbnormalStatus " + device));
}

void TestUpsConnection::stopDuringOpenReportsTheHandle()
{
    standardUnit("COM:/dev/ttyS0");
    standardUnit("COM:/dev/ttyS1");
    UPSConnectThread thread;
    fake().onCall = [&thread](const std::string &call) {
        if (call == "OpenConnection COM:/dev/ttyS0")
            thread.stopOpenUps();
    };
    QSignalSpy done(&thread, &UPSConnectThread::completeOpenUps);
    QVERIFY(thread.startOpenUps({"COM:/dev/ttyS0", "COM:/dev/ttyS1"}));
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 1, kWait);
    QVERIFY(thread.wait(kWait));
    QCOMPARE(done.at(0).at(0).toInt(), 2);
    QCOMPARE(done.at(0).at(1).toInt(), 0);
    QVERIFY(fake().callsStartingWith("OpenConnection COM:/dev/ttyS1").empty());
    // The port did open: the caller is told the handle so it can close it.
    QCOMPARE(fake().deviceOf(thread.getOpenUpsResult().handle), std::string("COM:/dev/ttyS0"));

    // The stop flag ends with the run: the next start is accepted.
    fake().onCall = nullptr;
    QVERIFY(thread.startOpenUps({"COM:/dev/ttyS1"}));
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 2, kWait);
    QCOMPARE(done.at(1).at(0).toInt(), 0);
}

void TestUpsConnection::startWhileRunningIsRefused()
{
    standardUnit("COM:/dev/ttyS0");
    standardUnit("COM:/dev/ttyS1");
    QSemaphore entered, release;
    fake().onCall = [&](const std::string &call) {
        if (call == "OpenConnection COM:/dev/ttyS0") {
            entered.release();
            release.acquire();
        }
    };
    UPSConnectThread thread;
    QSignalSpy done(&thread, &UPSConnectThread::completeOpenUps);
    QVERIFY(thread.startOpenUps({"COM:/dev/ttyS0"}));
    QVERIFY(entered.tryAcquire(1, kWait));
    QVERIFY(!thread.startOpenUps({"COM:/dev/ttyS1"}));
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 1, kWait);
    QVERIFY(thread.wait(kWait));
    QCOMPARE(thread.getOpenUpsResult().port, std::string("COM:/dev/ttyS0"));
    QVERIFY(fake().callsStartingWith("OpenConnection COM:/dev/ttyS1").empty());
    QCOMPARE(done.size(), 1);
}

void TestUpsConnection::dataWalk_data()
{
    QTest::addColumn<QString>("failingKey");
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("attributeFails");
    QTest::addColumn<int>("code");
    QTest::newRow("complete") << "" << 0 << false << 0;
    QTest::newRow("a value read fails")
        << "BATTERY_REPLACE" << int(UT_ERR_READ_FAILED) << false << int(UT_ERR_READ_FAILED);
    QTest::newRow("an attribute read fails")
        << "RTC" << int(UT_ERR_PARAMETER) << true << int(UT_ERR_PARAMETER);
}

void TestUpsConnection::dataWalk()
{
    QFETCH(QString, failingKey);
    QFETCH(int, failure);
    QFETCH(bool, attributeFails);
    QFETCH(int, code);

    FakeUpsUnit &unit = standardUnit();
    unit.attributes["FUNCTION_TEST"].flag = 0x1; // write-only: never read
    // A value longer than the first buffer, before keys that still must be read.
    unit.properties["ABNORMAL_LOG"] = std::string(5000, 'E');
    if (attributeFails)
        unit.attributes.erase(failingKey.toStdString());
    else if (!failingKey.isEmpty())
        unit.propertyResults[failingKey.toStdString()] = failure;
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, "COM:/dev/ttyS0"), 0);
    fake().takeCalls();

    UPSDataThread thread;
    QSignalSpy done(&thread, &UPSDataThread::completeGetProperty);
    QVERIFY(thread.startGetProperty(handle));
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 1, kWait);
    QVERIFY(thread.wait(kWait));
    QCOMPARE(done.at(0).at(0).toInt(), code);
    QCOMPARE(thread.getGetPropertyResult(), code == 0 ? handle : UPSDllUtils::INVALID_HANDLE);
    QVERIFY(fake().callsStartingWith("GetProperty COM:/dev/ttyS0 FUNCTION_TEST").empty());
    if (code == 0) {
        QCOMPARE(fake().callsStartingWith("GetAttribute").size(), size_t(30));
        QCOMPARE(fake().callsStartingWith("GetProperty COM:/dev/ttyS0 SERIAL").size(), size_t(1));
    } else {
        QVERIFY(fake().callsStartingWith("GetAttribute COM:/dev/ttyS0 SERIAL").empty());
    }
}

void TestUpsConnection::stopDuringDataWalkEndsComplete()
{
    standardUnit();
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, "COM:/dev/ttyS0"), 0);
    UPSDataThread thread;
    fake().onCall = [&thread](const std::string &call) {
        if (call == "GetAttribute COM:/dev/ttyS0 COLD_START")
            thread.stopGetProperty();
    };
    QSignalSpy done(&thread, &UPSDataThread::completeGetProperty);
    QVERIFY(thread.startGetProperty(handle));
    QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 1, kWait);
    QVERIFY(thread.wait(kWait));
    QCOMPARE(done.at(0).at(0).toInt(), 0);
    QCOMPARE(thread.getGetPropertyResult(), handle);
    QVERIFY(fake().callsStartingWith("GetProperty COM:/dev/ttyS0 COLD_START").empty());
    QVERIFY(fake().callsStartingWith("GetAttribute COM:/dev/ttyS0 MAX_BACKUP_TIME").empty());
}

void TestUpsConnection::identity_data()
{
    QTest::addColumn<bool>("connect");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty, connected") << true << "" << true;
    QTest::newRow("empty, not connected") << false << "" << true;
    QTest::newRow("identity") << true << "AB1234UPS700" << true;
    QTest::newRow("other case") << true << "ab1234ups700" << false;
    QTest::newRow("prefix") << true << "AB1234UPS70" << false;
    QTest::newRow("longer") << true << "AB1234UPS7000" << false;
    QTest::newRow("identity, not connected") << false << "AB1234UPS700" << false;
}

void TestUpsConnection::identity()
{
    QFETCH(bool, connect);
    QFETCH(QString, id);
    QFETCH(bool, accepted);
    standardUnit();
    UPSDllUtils layer;
    if (connect)
        adopt(layer);
    QCOMPARE(layer.checkUpsID(id.toStdString()), accepted);
    QCOMPARE(layer.getUpsConnectNum(), connect ? 1 : 0);
}

void TestUpsConnection::closeResetsIdentityAndCache()
{
    standardUnit();
    UPSDllUtils layer;
    adopt(layer);
    layer.setShutdownExecTime(600);
    QCOMPARE(layer.getUPSIdentifyInfo(), std::string("AB1234UPS700"));
    QVERIFY(layer.closeUPS());
    QCOMPARE(fake().openHandles(), 0);
    QCOMPARE(layer.getUpsConnectNum(), 0);
    QCOMPARE(layer.getUPSIdentifyInfo(), std::string());
    QCOMPARE(layer.getBatteryTest(), std::string()); // cache emptied
    QVERIFY(!layer.closeUPS());                      // nothing left to close
    // Model and port stay for the event texts of the next opening.
    QCOMPARE(layer.getEventLogModelName(), std::string("UPS(UPS700/COM:/dev/ttyS0)"));
}

void TestUpsConnection::failedCloseKeepsState()
{
    standardUnit();
    UPSDllUtils layer;
    adopt(layer);
    fake().closeResult = UT_ERR_IO;
    QVERIFY(!layer.closeUPS());
    QCOMPARE(layer.getUpsConnectNum(), 1);
    QCOMPARE(layer.getBatteryTest(), std::string("1"));
    fake().closeResult = 0;
    QVERIFY(layer.closeUPS());
}

QTEST_GUILESS_MAIN(TestUpsConnection)
#include "tst_upsconnection.moc"
