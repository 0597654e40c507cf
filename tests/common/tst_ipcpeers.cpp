// Two real processes: one serves a local socket and creates a pipe pair, the
// other sends it a request and exchanges frames with it.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestIpcPeers : public QObject
{
    Q_OBJECT

private slots:
    void requestAndFramesBetweenProcesses();
};

void TestIpcPeers::requestAndFramesBetweenProcesses()
{
    QTemporaryDir root(QStringLiteral("/tmp/vyxpeer-XXXXXX"));
    QVERIFY(root.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VYX_ROOT"), root.path());

    QProcess server;
    server.setProcessEnvironment(environment);
    server.start(QStringLiteral(IPCPEER_SERVE), QStringList());
    QVERIFY(server.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine() || server.state() != QProcess::Running, 10000);
    QCOMPARE(server.readLine(), QByteArray("ready\n"));

    QProcess caller;
    caller.setProcessEnvironment(environment);
    caller.start(QStringLiteral(IPCPEER_CALL), QStringList());
    QVERIFY(caller.waitForFinished(15000));
    const QByteArray output = caller.readAllStandardOutput();
    QCOMPARE(caller.exitCode(), 0);
    const QByteArray serverPid = QByteArray::number(server.processId());
    QCOMPARE(output, "reply pong:ping a 7 server " + serverPid +
                         "\nconnected\ndata 101 olleh\ncustom 4 3\n");

    // The caller's departure closes the link, which ends the server.
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestIpcPeers)
#include "tst_ipcpeers.moc"
