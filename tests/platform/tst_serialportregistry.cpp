/*
 * Checks which device nodes are listed as serial ports, using a made-up dev and sys tree in a
 * temporary directory instead of the machine's own. Both roots are passed to portPaths, so the
 * result does not depend on real hardware.
 */
#include "SerialPortRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSerialPortRegistry : public QObject
{
    Q_OBJECT

private slots:
    void listsSerialNodesWithHardware();
    void missingDirectoryListsNothing();
};

void TestSerialPortRegistry::listsSerialNodesWithHardware()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir(root.path()).mkpath("dev");
    const QString dev = root.filePath("dev");
    const QString sys = root.filePath("sys");
    // A failed QVERIFY here marks the test as failed but returns only from the lambda; the test
    // function goes on.
    auto touch = [](const QString &path, const QByteArray &text = {}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    for (const char *name : {"ttyS0", "ttyS1", "ttyS12", "ttyUSB0", "ttyACM3", "tty0", "ttyS",
                             "ttySX", "ttyUSB", "console", "ttyAMA0"})
        touch(dev + "/" + name);
    // ttyS0 has a 16550A (type 4) behind it, ttyS1 nothing (type 0); ttyS12 tells nothing.
    for (const auto &entry : {qMakePair(QString("ttyS0"), QByteArray("4\n")),
                              qMakePair(QString("ttyS1"), QByteArray("0\n"))}) {
        QDir(root.path()).mkpath("sys/" + entry.first);
        touch(sys + "/" + entry.first + "/type", entry.second);
    }

    const auto paths = vyxdev::SerialPortRegistry::portPaths(dev.toStdString(), sys.toStdString());
    QStringList got;
    for (const auto &p : paths)
        got << QString::fromStdString(p).mid(dev.size() + 1);
    // ttyS1 drops out for its type 0, while nodes without a type file stay. Names lacking a number
    // and other families such as ttyAMA0 are left out. The order is by text, so ttyS12 precedes
    // ttyUSB0.
    QCOMPARE(got, QStringList({"ttyACM3", "ttyS0", "ttyS12", "ttyUSB0"}));
}

void TestSerialPortRegistry::missingDirectoryListsNothing()
{
    QTemporaryDir root;
    QVERIFY(vyxdev::SerialPortRegistry::portPaths(root.filePath("none").toStdString(),
                                                  root.filePath("sys").toStdString())
                .empty());
}

QTEST_GUILESS_MAIN(TestSerialPortRegistry)
#include "tst_serialportregistry.moc"
