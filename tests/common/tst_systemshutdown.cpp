// The OS shutdown runs the shutdown command under the data root and counts
// only a clean exit as success. The command is always a stub here.

#include "OSShutdownState.h"
#include "RootedPath.h"
#include "SystemShutdown.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The rows share one temporary root, but the test body rebuilds the stub and its argument file for
// each row, so no row depends on the one before.
class TestSystemShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsShutdownCommand_data();
    void runsShutdownCommand();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestSystemShutdown::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxshut-XXXXXX")));
    QVERIFY(root->isValid());
    // rootedPath() is expected to take the root from this variable, and the stub writes its
    // argument file under it. If the path check below fails, Qt Test runs none of the test
    // functions.
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(root->path() + QStringLiteral("/sbin")));
    // Never the real command.
    QCOMPARE(rootedPath(QStringLiteral("/sbin/shutdown")),
             root->path() + QStringLiteral("/sbin/shutdown"));
}

void TestSystemShutdown::runsShutdownCommand_data()
{
    QTest::addColumn<QByteArray>("stub");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<bool>("expectedSuccess");

    // The stub writes one argument per line, then exits with the appended status: adding "1\n"
    // ends the script in "exit 1".
    const QByteArray recordAndExit = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$VYX_ROOT/args\"\nexit ";
    QTest::newRow("command succeeds") << recordAndExit + "0\n" << true << true << 0 << true;
    QTest::newRow("argument is not used") << recordAndExit + "0\n" << true << false << 0 << true;
    QTest::newRow("command fails") << recordAndExit + "1\n" << true << true << 1 << false;
    // An empty stub creates no file at all; the expected status is the same 127 as for a file
    // without the execute bit.
    QTest::newRow("command missing") << QByteArray() << false << true << 127 << false;
    QTest::newRow("command not executable") << recordAndExit + "0\n"
                                            << false << true << 127 << false;
}

void TestSystemShutdown::runsShutdownCommand()
{
    QFETCH(QByteArray, stub);
    QFETCH(bool, executable);
    QFETCH(bool, force);
    QFETCH(int, expectedStatus);
    QFETCH(bool, expectedSuccess);

    const QString command = root->path() + QStringLiteral("/sbin/shutdown");
    const QString args = root->path() + QStringLiteral("/args");
    QFile::remove(command);
    QFile::remove(args);
    if (!stub.isEmpty()) {
        QFile file(command);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stub);
        file.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            mode |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(mode));
    }

    QCOMPARE(SystemShutdown().shutdown(), expectedStatus);
    // Clears what shutdown() recorded, so the arguments checked below can only come from
    // execShutdown().
    QFile::remove(args);
    QCOMPARE(OSShutdownState().execShutdown(force), expectedSuccess);

    QFile recorded(args);
    // With 127 the stub never started, so it left no argument file. In the other rows the
    // arguments are the same whether force is true or false.
    if (expectedStatus == 127) {
        QVERIFY(!recorded.exists());
        return;
    }
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("-h\nnow\n"));
}

QTEST_GUILESS_MAIN(TestSystemShutdown)
#include "tst_systemshutdown.moc"
