/*
 * Tests the USB transport against a fake HID backend, from listing devices by a maker and product
 * table to framing commands, cutting replies and recovering from errors. Each test gets its own
 * directory, table and backend, because the table path and the current backend are shared by the
 * process. A connection lists or refreshes its devices, opens one by its USB name and then
 * exchanges commands, with 0 or an error code as the result. The last test takes the same path
 * through the ut_ functions, with a scripted UPS behind the fake device.
 */
#include "CUPS_USBConnection.h"
#include "DeviceTableFile.h"
#include "FakeHidBackend.h"
#include "KavexUPSLib.h"
#include "ScriptedUps.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace kups;

namespace {
constexpr uint16_t Maker = 0x1234;

// Answers like a UPS on USB: the reply line with its CR in one report, padded
// with zero bytes as a fixed-size HID report is.
std::string reportOf(const std::string &line)
{
    // The minimum keeps the unsigned subtraction from wrapping on a long line. "OK" gets 64 - 2 =
    // 62 zero bytes, and a line of 63 or more characters still gets one.
    return line + "\r" + std::string(64 - std::min<size_t>(63, line.size()), '\0');
}
} // namespace

class TestUsbConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listing_data();
    void listing();
    void namesFollowEnumerationUntilClose();
    void commandFraming_data();
    void commandFraming();
    void replyReport_data();
    void replyReport();
    void staleInputIsDrained();
    void exchangeFailures_data();
    void exchangeFailures();
    void unplugGives901WhileStillOpen();
    void closedOrUnknown();
    void openIsExclusive();
    void statusThroughTheInterface();

private:
    void writeDeviceFile(const std::string &vendor);

    QTemporaryDir *m_dir = nullptr;
    std::shared_ptr<FakeHidBackend> m_backend;
};

// Qt Test runs this before each test function and each data row, so device names and open counts
// start afresh.
void TestUsbConnection::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    qputenv("VYX_ROOT", m_dir->path().toLocal8Bit());
    writeDeviceFile("0x1234");
    m_backend = std::make_shared<FakeHidBackend>();
}

// Runs after a failed test as well, so the shared backend and table path are put back even when a
// check returns early. The path is dropped before the directory holding the file is deleted.
void TestUsbConnection::cleanup()
{
    vyxdev::HidBackend::setCurrent(nullptr);
    setDeviceTableFile("");
    m_backend.reset();
    delete m_dir;
    m_dir = nullptr;
}

// Overwrites the same file, so a test can change the vendor set by init(). The vendor is passed as
// text because hexadecimal and decimal forms are both tried. Products 150, 199, 200 and 250 are
// left out on purpose, as the listing rows need unknown ones.
void TestUsbConnection::writeDeviceFile(const std::string &vendor)
{
    const std::string path = m_dir->filePath("devices.conf").toStdString();
    std::ofstream out(path);
    out << "# test table\nVENDOR\t" << vendor << "\nPRODUCT\t100\tUPS-A\nPRODUCT\t101\tUPS-B\n"
        << "PRODUCT\t300\tUPS-C\n";
    setDeviceTableFile(path);
}

void TestUsbConnection::listing_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("model");

    QTest::newRow("product in the table") << "0x1234" << 0x1234 << 100 << true << "UPS-A";
    // 4660 is 0x1234 in decimal, so this row covers the other way of writing the vendor.
    QTest::newRow("high product in the table") << "4660" << 0x1234 << 300 << true << "UPS-C";
    QTest::newRow("150, not in the table") << "0x1234" << 0x1234 << 150 << false << "";
    QTest::newRow("199, not in the table") << "0x1234" << 0x1234 << 199 << false << "";
    // The limit for unknown products lies between 199 and 200: at 200 and 250 a device is listed
    // with an empty type, at 150 and 199 it is not listed.
    QTest::newRow("200, not in the table") << "0x1234" << 0x1234 << 200 << true << "";
    QTest::newRow("250, not in the table") << "0x1234" << 0x1234 << 250 << true << "";
    QTest::newRow("another maker") << "0x1234" << 0x4321 << 100 << false << "";
    // A fake device with vendor 0 is present, so the empty list shows that a vendor of 0 in the
    // table is not used for matching.
    QTest::newRow("placeholder vendor lists nothing") << "0x0000" << 0 << 100 << false << "";
}

void TestUsbConnection::listing()
{
    QFETCH(QString, configured);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(bool, listed);
    QFETCH(QString, model);

    // Must come before the connection lists its devices, as it replaces the table written by
    // init().
    writeDeviceFile(configured.toStdString());
    m_backend->add(vendor, product, [](const std::string &) { return reportOf("OK"); });
    CUPS_USBConnection conn(m_backend);
    std::string out;
    conn.ListupDevices(out);
    QCOMPARE(QString::fromStdString(out), listed ? QString("USB1") : QString());
    if (!listed)
        return;
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    QVERIFY(conn.IsOpen());
    QCOMPARE(QString::fromStdString(conn.GetUPSType()), model);
}

void TestUsbConnection::namesFollowEnumerationUntilClose()
{
    m_backend->add(Maker, 100);
    auto second = m_backend->add(Maker, 101);
    CUPS_USBConnection conn(m_backend);

    // ListupDevices() appends to a list already begun and puts a comma after what is there.
    std::string out = "FILE1";
    conn.ListupDevices(out);
    QCOMPARE(QString::fromStdString(out), QString("FILE1,USB1,USB2"));

    // A device that has gone keeps its name until the transport is closed.
    m_backend->unplug(second);
    out.clear();
    conn.ListupDevices(out);
    QCOMPARE(QString::fromStdString(out), QString("USB1,USB2"));
    // No device is open here. Closing is still needed, because it drops the remembered names, and
    // the next listing then counts just the devices present.
    conn.CloseConnection();
    out.clear();
    conn.ListupDevices(out);
    QCOMPARE(QString::fromStdString(out), QString("USB1"));
}

void TestUsbConnection::commandFraming_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("status query") << QByteArray("Q1") << QByteArray("Q1\r");
    QTest::newRow("15 characters fill one report with the CR")
        << QByteArray("ABCDEFGHIJKLMNO") << QByteArray("ABCDEFGHIJKLMNO\r");
    QTest::newRow("20 characters are cut to 16, without CR")
        << QByteArray("ABCDEFGHIJKLMNOPQRST") << QByteArray("ABCDEFGHIJKLMNOP");
}

void TestUsbConnection::commandFraming()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, report);

    auto unit = m_backend->add(Maker, 100, [](const std::string &) { return reportOf("OK"); });
    CUPS_USBConnection conn(m_backend);
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    std::string reply;
    QCOMPARE(conn.SendCommand(command.constData(), reply), 0);
    const auto reports = m_backend->with(unit, [](auto &u) { return u.reports; });
    // One report exactly: the four characters cut from the 20 are not sent in a second one.
    QCOMPARE(reports.size(), size_t(1));
    QCOMPARE(QByteArray::fromStdString(reports[0]), report);
}

void TestUsbConnection::replyReport_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray status = QByteArray::fromStdString(scripted::q1("00000000"));
    QTest::newRow("status line, CR and zero bytes")
        << QByteArray::fromStdString(reportOf(status.toStdString())) << status + "\r";
    // The CR ends the reply and remains part of it; whatever follows is dropped, be it zero bytes
    // or text.
    QTest::newRow("nothing after the CR") << QByteArray("OK\rJUNK") << QByteArray("OK\r");
    QTest::newRow("70 bytes without CR give the first 64")
        << QByteArray(70, 'A') << QByteArray(64, 'A');
}

void TestUsbConnection::replyReport()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, reply);

    const std::string bytes = report.toStdString();
    // The bytes are captured by value, because the backend keeps the lambda after this function
    // has returned.
    m_backend->add(Maker, 100, [bytes](const std::string &) { return bytes; });
    CUPS_USBConnection conn(m_backend);
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    std::string text;
    QCOMPARE(conn.SendCommand("Q1", text), 0);
    QCOMPARE(QByteArray::fromStdString(text), reply);
}

void TestUsbConnection::staleInputIsDrained()
{
    // Echoing the command with "!" added shows which command a reply belongs to.
    auto unit = m_backend->add(Maker, 100, [](const std::string &c) { return reportOf(c + "!"); });
    CUPS_USBConnection conn(m_backend);
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    // Two old reports are waiting, so draining has to go on until none is left. Dropping a single
    // one would return "LATER" as the answer.
    m_backend->queueInput(unit, reportOf("LATE"));
    m_backend->queueInput(unit, reportOf("LATER"));
    std::string reply;
    QCOMPARE(conn.SendCommand("Bl ?", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("Bl ?!\r"));
}

void TestUsbConnection::exchangeFailures_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("refusedWrites");
    QTest::addColumn<int>("code");

    // An exchange gets two tries with one reopen in between. That is why two refused writes end in
    // 913, while one refused write still leads to a reply.
    QTest::newRow("no input report: one reopen, then 999") << true << 0 << 999;
    QTest::newRow("output report refused twice: 913") << false << 2 << 913;
    QTest::newRow("refused once, answered after the reopen") << false << 1 << 0;
}

void TestUsbConnection::exchangeFailures()
{
    QFETCH(bool, silent);
    QFETCH(int, refusedWrites);
    QFETCH(int, code);

    auto unit = m_backend->add(Maker, 100, [](const std::string &) { return reportOf("OK"); });
    // Short, to keep the test quick, and known, so that the silent case can be timed: two tries
    // take at least 2 * 300 = 600 ms.
    const int waitMs = 300;
    CUPS_USBConnection conn(m_backend, waitMs);
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    m_backend->with(unit, [&](auto &u) {
        u.silent = silent;
        u.refusedWrites = refusedWrites;
    });
    QElapsedTimer timer;
    timer.start();
    std::string reply = "untouched";
    QCOMPARE(conn.SendCommand("Q1", reply), code);
    // The test's own open plus one reopen makes two in each row, also when the second try fails.
    QCOMPARE(m_backend->with(unit, [](auto &u) { return u.opens; }), 2);
    if (code != 0)
        QCOMPARE(QString::fromStdString(reply), QString("untouched"));
    if (silent) {
        QVERIFY(timer.elapsed() >= 2 * waitMs);
        // A silent device still accepts the command, so there is one report for each try.
        QCOMPARE(m_backend->with(unit, [](auto &u) { return u.reports.size(); }), size_t(2));
    }
    // A failed exchange does not close the connection, and the caller may send again without
    // opening it.
    QVERIFY(conn.IsOpen());
}

void TestUsbConnection::unplugGives901WhileStillOpen()
{
    auto unit = m_backend->add(Maker, 100, [](const std::string &) { return reportOf("OK"); });
    CUPS_USBConnection conn(m_backend);
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB1"), 0);
    std::string reply;
    QCOMPARE(conn.SendCommand("Q1", reply), 0);

    m_backend->unplug(unit);
    // Started after the device is gone, so the limit below covers the three failing commands and
    // not the earlier exchange.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 3; ++i) {
        reply = "untouched";
        QCOMPARE(conn.SendCommand("Q1", reply), 901);
        QCOMPARE(QString::fromStdString(reply), QString("untouched"));
        QVERIFY(conn.IsOpen());
    }
    QVERIFY(timer.elapsed() < 1000);
    // Commands fail at once: no reopen was tried and nothing more was sent.
    QCOMPARE(m_backend->with(unit, [](auto &u) { return u.opens; }), 1);
    // The single report is the one from before the unplug.
    QCOMPARE(m_backend->with(unit, [](auto &u) { return u.reports.size(); }), size_t(1));
    // The device thread notices the removal by itself too; the state stays the same.
    QTest::qWait(700);
    QVERIFY(conn.IsOpen());
    // An unplugged device counts as open until it is closed explicitly, so a caller has to
    // recognise the removal by code 901 and not by IsOpen().
    conn.CloseConnection();
    QVERIFY(!conn.IsOpen());
}

void TestUsbConnection::closedOrUnknown()
{
    auto unit = m_backend->add(Maker, 100, [](const std::string &) { return reportOf("OK"); });
    CUPS_USBConnection conn(m_backend);
    std::string reply = "untouched";
    // Sending before anything was opened gives the same code as a removed device and leaves the
    // reply text alone.
    QCOMPARE(conn.SendCommand("Q1", reply), 901);
    QCOMPARE(QString::fromStdString(reply), QString("untouched"));
    QVERIFY(!conn.IsOpen());
    conn.UpdateDeviceList();
    QCOMPARE(conn.OpenConnection("USB2"), 901);
    // The one device present is USB1, so the unknown name is refused without opening anything in
    // the backend.
    QCOMPARE(m_backend->with(unit, [](auto &u) { return u.opens; }), 0);
}

void TestUsbConnection::openIsExclusive()
{
    m_backend->add(Maker, 100, [](const std::string &) { return reportOf("OK"); });
    // Held by pointer so that the test can destroy it while the second connection lives on.
    auto first = std::make_unique<CUPS_USBConnection>(m_backend);
    CUPS_USBConnection second(m_backend);
    first->UpdateDeviceList();
    second.UpdateDeviceList();
    QCOMPARE(first->OpenConnection("USB1"), 0);
    QCOMPARE(second.OpenConnection("USB1"), 901);
    QVERIFY(!second.IsOpen());
    first.reset();
    // Destroying the first connection is enough to release the device. AutoConnect() takes no name
    // and gets the device that was refused before.
    QCOMPARE(second.AutoConnect(), 0);
    QCOMPARE(QString::fromStdString(second.GetUPSType()), QString("UPS-A"));
}

void TestUsbConnection::statusThroughTheInterface()
{
    // A UPS on USB answering as the scripted generic model does; mains fails
    // when the test says so.
    std::shared_ptr<FakeConnection> script(scripted::scriptedUps());
    // The lambda shares ownership of the script, so the replies last as long as the fake device
    // needs them, while the test can still change them through its own pointer.
    m_backend->add(Maker, 100, [script](const std::string &command) {
        std::string reply;
        script->SendCommand(command.c_str(), reply);
        // Cuts the reply at its own CR, because reportOf() adds one. Without a CR, find() returns
        // npos and the whole text is kept.
        return reportOf(reply.substr(0, reply.find('\r')));
    });
    // The ut_ functions take no backend argument, so the fake one is installed before the first of
    // them is called; cleanup() removes it again.
    vyxdev::HidBackend::setCurrent(m_backend);

    char list[64];
    unsigned long size = sizeof(list);
    QCOMPARE(ut_ListDevice(list, &size, UPS_DEVICE_USB_ONLY), UT_SUCCESS);
    QCOMPARE(QString(list), QString("USB1"));
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, "USB1"), UT_SUCCESS);
    char type[32];
    // The size is passed by pointer, so it is set anew for this buffer and not reused from the
    // listing call.
    size = sizeof(type);
    QCOMPARE(ut_GetConnectionType(handle, type, &size), UT_SUCCESS);
    QCOMPARE(QString(type), QString("UPS-A"));

    UPS_STATUS_SET status = {};
    QCOMPARE(ut_GetUPSStatus(handle, &status), UT_SUCCESS);
    QCOMPARE(status.upsStatus, uint32_t(UPS_STATUS_NORMAL));
    // The first status flag is the on-battery one, so from here on the scripted UPS reports a
    // mains failure.
    script->script("Q1", scripted::q1("10000000"));
    // The macro evaluates its expression again and again, so each try fetches a new status. The
    // change need not show in the first one, hence the limit of 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ut_GetUPSStatus(handle, &status) == UT_SUCCESS &&
                                 status.upsStatus == UPS_STATUS_BACKUP,
                             5000);
    QCOMPARE(ut_CloseConnection(handle), UT_SUCCESS);
}

QTEST_GUILESS_MAIN(TestUsbConnection)
#include "tst_usbconnection.moc"
