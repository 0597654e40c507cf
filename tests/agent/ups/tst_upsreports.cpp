/*
 * Checks the records and lists that the UPS device layer hands to its callers, with a fake UPS
 * library in place of a device. Each test shapes the fake unit's properties, status or attribute
 * flags, connects a layer to it and compares the reports as text or fields. The fake is one shared
 * instance, so it is reset and given a standard unit before every test and data row. Changes to
 * the unit's status after connecting show up in the reports once the layer reads the status again.
 */
#include "UpsLayerFixture.h"

#include <QtTest>

using namespace UpsLayerFixture;

namespace {
const std::string kPort = "COM:/dev/ttyS0";

FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// Returns a reference into the shared fake, so a test can change the unit while a layer is
// connected to it.
FakeUpsUnit &ups()
{
    return fake().unit(kPort);
}

// One record as a comparable text: valid|identify|model|ups|battery|port|commError.
QString text(const upsInfoRemoteAgent &r)
{
    // The last six values go in with a single multi-argument arg() call, so a '%' followed by a
    // digit inside one of them is not taken for a placeholder.
    return QString("%1|%2|%3|%4|%5|%6|%7")
        .arg(r.valid)
        .arg(QString::fromStdString(r.identify), QString::fromStdString(r.model),
             QString::fromStdString(r.upsState), QString::fromStdString(r.batteryState),
             QString::fromStdString(r.port), QString::fromStdString(r.commError));
}

QStringList texts(const std::vector<upsInfoRemoteAgent> &records)
{
    QStringList list;
    for (const upsInfoRemoteAgent &record : records)
        list << text(record);
    return list;
}
} // namespace

class TestUpsReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void portList_data();
    void portList();
    void connectionRecord();
    void systemInformation();
    void batteryFigures();
    void settingsSnapshot();

private:
    // One root serves the whole run; the per-test reset touches the fake library, not this
    // directory.
    QTemporaryDir m_root;
};

void TestUpsReports::initTestCase()
{
    makeRoot(m_root);
}

void TestUpsReports::init()
{
    fake().reset();
    standardUnit(kPort);
}

void TestUpsReports::portList_data()
{
    QTest::addColumn<bool>("connect");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("records");
    // The two 7s are the reported codes for the backup and overlife statuses that the test sets on
    // the unit before connecting.
    const QString ours = "1|AB1234UPS700|UPS700|7|7|COM:/dev/ttyS0|0";
    // The connected port is also in the configured list but must not appear twice. A configured
    // port without a connection still counts as valid and carries nothing but its name.
    QTest::newRow("connected port first, once")
        << true << QStringList{"COM:/dev/ttyS0", "COM:/dev/ttyS1"}
        << QStringList{ours, "1|||||COM:/dev/ttyS1|"};
    // The connected unit is reported even though its port is not configured, and it still comes
    // first.
    QTest::newRow("connected port not configured")
        << true << QStringList{"USB1"} << QStringList{ours, "1|||||USB1|"};
    QTest::newRow("not connected") << false << QStringList{"COM:/dev/ttyS0", "USB1"}
                                   << QStringList{"1|||||COM:/dev/ttyS0|", "1|||||USB1|"};
}

void TestUpsReports::portList()
{
    QFETCH(bool, connect);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, records);
    ups().status.upsStatus = UPS_STATUS_BACKUP;
    ups().status.batteryStatus = BATTERY_STATUS_OVERLIFE;
    UPSDllUtils layer;
    if (connect)
        adopt(layer);
    std::vector<std::string> names;
    for (const QString &port : ports)
        names.push_back(port.toStdString());
    QCOMPARE(texts(layer.getAgentPortUPSInfoList(names)), records);
    // This call reports the connected unit alone, so its result is the first record of the row, or
    // nothing without a connection.
    QCOMPARE(texts(layer.getRemoteAgentUPSInfo()),
             connect ? QStringList{records.first()} : QStringList{});
    QCOMPARE(toQt(layer.getConnectPortList()),
             connect ? QStringList{"COM:/dev/ttyS0"} : QStringList{});
}

void TestUpsReports::connectionRecord()
{
    UPSDllUtils layer;
    // An empty identify asks for whichever unit is connected. A non-empty one has to match serial
    // plus model, here "AB1234" followed by "UPS700"; any other gives a record with empty fields.
    QCOMPARE(layer.getUpsConnectInfo("").identify, std::string()); // not connected
    adopt(layer);
    const upsConnectInfo info = layer.getUpsConnectInfo("");
    QCOMPARE(info.identify, std::string("AB1234UPS700"));
    QCOMPARE(info.model, std::string("UPS700"));
    QCOMPARE(info.serial, std::string("AB1234"));
    QCOMPARE(info.port, kPort);
    QCOMPARE(info.commState, std::string("1"));
    QCOMPARE(layer.getUpsConnectInfo("AB1234UPS700").serial, std::string("AB1234"));
    const upsConnectInfo other = layer.getUpsConnectInfo("XX1234UPS700");
    QVERIFY(other.identify.empty() && other.model.empty() && other.serial.empty() &&
            other.port.empty() && other.commState.empty());

    ups().status.upsStatus = UPS_STATUS_CONNECTION_ERROR;
    // The new status reaches the layer through this call. It still returns true, because the read
    // itself worked; the lost link shows as commState going from "1" to "0".
    QVERIFY(layer.getUPSStatus());
    QCOMPARE(layer.getUpsConnectInfo("").commState, std::string("0"));
    // A connection error does not invalidate the serial number, but closing the UPS does.
    QVERIFY(layer.isValidSerialNumber());
    QVERIFY(layer.closeUPS());
    QVERIFY(!layer.isValidSerialNumber());
}

void TestUpsReports::systemInformation()
{
    UPSDllUtils layer;
    QVERIFY(layer.getSystemUpsInfo().empty());
    ups().properties["BATTERY_UNIT"] = "002";
    adopt(layer);
    // The list has no labels, so the position of a value is its meaning and the order must stay
    // fixed. The battery unit "002" appears without its leading zeros.
    QCOMPARE(toQt(layer.getSystemUpsInfo()),
             (QStringList{"UPS700", "AB1234", "20230101", "2", "E01", "O03", "I02",
                          "2024/01/01 00:00:00", "1200", "3", "E01"}));
}

void TestUpsReports::batteryFigures()
{
    UPSDllUtils layer;
    QCOMPARE(layer.getUpsBatteryRemainInfo(),
             std::make_pair(UpsData::INVALID_VALUE, UpsData::INVALID_VALUE));
    ups().status.remainingTime = 12;
    ups().status.batteryLevel = 80;
    adopt(layer);
    // The pair is level first, then remaining time multiplied by 60: 12 becomes 720.
    QCOMPARE(layer.getUpsBatteryRemainInfo(), std::make_pair(uint64_t(80), uint64_t(720)));
    // The "not available" marker must turn into INVALID_VALUE and not be multiplied like a real
    // time.
    ups().status.remainingTime = UT_NOT_AVAILABLE;
    QVERIFY(layer.getUPSStatus());
    QCOMPARE(layer.getUpsBatteryRemainInfo().second, UpsData::INVALID_VALUE);
}

void TestUpsReports::settingsSnapshot()
{
    ups().properties["DELAY_START"] = "010";
    ups().properties["BUZZER"] = "2";
    ups().properties["ON_B_DELAY"] = ".5";
    // Both attributes carry the same flag, but their results differ: the reboot level is reported
    // as "0" and auto reboot as an empty string.
    ups().attributes["REBOOT_BATTERY_LEVEL"].flag = 0x1; // write-only: never read
    ups().attributes["AUTO_REBOOT"].flag = 0x1;
    UPSDllUtils layer;
    void *handle = nullptr;
    // The connection is opened directly and its handle passed to initUpsInfo, so the snapshot is
    // the one taken during that call.
    QCOMPARE(ut_OpenConnection(&handle, kPort.c_str()), 0);
    layer.initUpsInfo(handle);
    const upsComparisionData data = layer.getUPSComparisionData();
    QCOMPARE(data.buzzer, std::string("0")); // the agent's coding
    QCOMPARE(data.batteryLifeTest, std::string("1"));
    // Values are normalised on the way: "010" becomes "10", and the delay ".5" becomes "30", a
    // factor of 60.
    QCOMPARE(data.delayStart, std::string("10"));
    QCOMPARE(data.rebootBatteryLevel, std::string("0"));
    QCOMPARE(data.autoReboot, std::string());
    QCOMPARE(data.onADelay, std::string("60"));
    QCOMPARE(data.onBDelay, std::string("30"));
    QCOMPARE(data.outletBControl, std::string("1"));
    QCOMPARE(data.batteryReplace, std::string("20230101"));
    QCOMPARE(data.outputVoltage, std::string("100"));
}

QTEST_GUILESS_MAIN(TestUpsReports)
#include "tst_upsreports.moc"
