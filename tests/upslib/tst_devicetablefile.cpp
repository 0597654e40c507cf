#include "DeviceTableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kups;

namespace {
// Where the library looks under the data root: the administrator's file and,
// with no data file beside the test program, the shipped one.
const char kSystemFile[] = "/etc/vyx/KavexUPSDevices.conf";
const char kShippedFile[] = "/usr/local/bin/KAVEX/VYX/1.0/KavexUPSDevices.conf";

bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}
} // namespace

// Which device file the library reads: the administrator's under /etc when
// there is one, else the file shipped with the library.
class TestDeviceTableFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileThatWins_data();
    void fileThatWins();
    void setFileComesFirst();

private:
    QString rooted(const char *path) const { return m_dir->path() + path; }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDeviceTableFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("VYX_ROOT", QFile::encodeName(m_dir->path()));
    setDeviceTableFile("");
}

void TestDeviceTableFile::cleanup()
{
    setDeviceTableFile("");
    qunsetenv("VYX_ROOT");
    m_dir.reset();
}

void TestDeviceTableFile::fileThatWins_data()
{
    QTest::addColumn<QString>("system"); // "dir" makes a folder of that name
    QTest::addColumn<bool>("shipped");
    QTest::addColumn<QString>("port"); // the serial port read, "" for none
    QTest::addColumn<int>("vendor");

    QTest::newRow("both: the administrator's") << "file" << true << "/dev/ttyADMIN" << 0x0a11;
    QTest::newRow("only the administrator's") << "file" << false << "/dev/ttyADMIN" << 0x0a11;
    QTest::newRow("only the shipped one") << "" << true << "/dev/ttySHIPPED" << 0x0511;
    QTest::newRow("a folder in its place: the shipped one")
        << "dir" << true << "/dev/ttySHIPPED" << 0x0511;
    QTest::newRow("neither: nothing listed") << "" << false << "" << 0;
}

void TestDeviceTableFile::fileThatWins()
{
    QFETCH(QString, system);
    QFETCH(bool, shipped);
    QFETCH(QString, port);
    QFETCH(int, vendor);

    if (system == "file")
        QVERIFY(writeFile(rooted(kSystemFile), "VENDOR\t0x0a11\nSERIAL\t/dev/ttyADMIN\n"));
    else if (system == "dir")
        QVERIFY(QDir().mkpath(rooted(kSystemFile)));
    if (shipped)
        QVERIFY(writeFile(rooted(kShippedFile), "VENDOR\t0x0511\nSERIAL\t/dev/ttySHIPPED\n"));

    const std::vector<std::string> ports = extraSerialPorts();
    QCOMPARE(ports.size(), size_t(port.isEmpty() ? 0 : 1));
    if (!port.isEmpty())
        QCOMPARE(QString::fromStdString(ports.front()), port);
    QCOMPARE(int(usbProductTable().vendorId), vendor);
}

// A test or a tool that names its own file is not overridden by /etc.
void TestDeviceTableFile::setFileComesFirst()
{
    QVERIFY(writeFile(rooted(kSystemFile), "SERIAL\t/dev/ttyADMIN\n"));
    const QString own = m_dir->filePath("own.conf");
    QVERIFY(writeFile(own, "SERIAL\t/dev/ttyOWN\n"));
    setDeviceTableFile(own.toStdString());
    QCOMPARE(extraSerialPorts(), std::vector<std::string>{"/dev/ttyOWN"});
    // Cleared again: the administrator's file is back.
    setDeviceTableFile("");
    QCOMPARE(extraSerialPorts(), std::vector<std::string>{"/dev/ttyADMIN"});
}

QTEST_GUILESS_MAIN(TestDeviceTableFile)
#include "tst_devicetablefile.moc"
