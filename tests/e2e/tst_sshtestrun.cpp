// The console's Test of a stored ssh script, for real: the script component
// on a bus of its own, a private sshd on 127.0.0.1 and the askpass helper.
// The console never gets the stored credentials back, so it sends the fields
// it shows empty; the test run must log in with the stored ones, as Submit
// keeps them, and only on the host they were stored for.

#include "BrokenPipeSignal.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "CryptCodec.h"
#include "LocalIpcNames.h"
#include "Receivable.h"
#include "ScriptExecution.h"
#include "ScriptSettingFileAccess.h"
#include "SshServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// The test run's script time-out. A run that reaches it with every step
// answered counts as a success, and the terminal is ended then, the remote
// shell with it, whatever it had not yet run: the time-out is far beyond what
// a busy machine takes for the login and the touch.
constexpr int kRunTimeoutSeconds = 90;

bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The event log and the retarder, which the component tells of changes.
class Sink : public Receivable
{
public:
    CommunicationData receive(CommunicationData) override { return CommunicationData("OK"); }
};
} // namespace

class TestSshTestRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void testOfStoredScript_data();
    void testOfStoredScript();

private:
    QString call(const QString &message);

    QTemporaryDir root;
    Communication bus;
    Sink eventLog;
    Sink retarder;
};

void TestSshTestRun::initTestCase()
{
    // A helper that has gone away must fail the write, not end the test.
    ignoreBrokenPipeSignal();
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    QVERIFY(QDir().mkpath(MAC_INST_DIR()));
    QVERIFY(QFile::copy(QStringLiteral(PASSWICK), MAC_INST_DIR() + "Passwick"));
    QDir().mkpath(MAC_TEMPORARY());
    QCOMPARE(bus.connect(Address("EventLogComponent"), &eventLog), 0);
    QCOMPARE(bus.connect(Address("RetarderController"), &retarder), 0);
}

void TestSshTestRun::cleanup()
{
    ScriptSettingFileAccess files;
    for (int n = 1; n <= ScriptSettingFileAccess::MAX_SETTINGS; ++n)
        files.remove(n);
}

QString TestSshTestRun::call(const QString &message)
{
    CommunicationData reply;
    bus.call(Address("LoginController"), Address("ScriptExecutionController"),
             CommunicationData(message.toStdString()), &reply);
    return QString::fromStdString(reply.getMessage());
}

void TestSshTestRun::testOfStoredScript_data()
{
    QTest::addColumn<QString>("testedHost");
    QTest::addColumn<QString>("testedScript");
    // The console sends "" for a field Modify shows empty; these are typed.
    QTest::addColumn<bool>("userTyped");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("logsIn");
    QTest::newRow("fields left empty") << "127.0.0.1"
                                       << "touch.usc" << false << QString() << true;
    QTest::newRow("another script, fields empty") << "127.0.0.1"
                                                  << "other.usc" << false << QString() << true;
    QTest::newRow("user typed, password empty") << "127.0.0.1"
                                                << "touch.usc" << true << QString() << true;
    QTest::newRow("wrong password typed") << "127.0.0.1"
                                          << "touch.usc" << false << "not it" << false;
    // The same server under another name: the stored credentials stay with
    // the host they were stored for.
    QTest::newRow("another host, fields empty") << "localhost"
                                                << "touch.usc" << false << QString() << false;
}

void TestSshTestRun::testOfStoredScript()
{
    QFETCH(QString, testedHost);
    QFETCH(QString, testedScript);
    QFETCH(bool, userTyped);
    QFETCH(QString, typedPassword);
    QFETCH(bool, logsIn);
    SshServer server;
    const QString why = server.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QString iniDir = QString::fromStdString(dirs->getIniDir());
    QVERIFY(writeFile(
        iniDir + "/ScriptExecutionController.ini",
        "[TERMINAL_PROGRAM_PARAM]\nSSH_PATH=" + server.clientWrapper().toUtf8() + "\n", 0600));
    const QString done = server.userDir() + "/done";
    const QString scriptDir = QString::fromStdString(dirs->getScriptDir());
    for (const char *script : {"touch.usc", "other.usc"})
        QVERIFY(
            writeFile(scriptDir + "/" + script, "rcv=$\nsnd=touch " + done.toUtf8() + "\n", 0600));

    ScriptExecution component(&bus);
    CryptCodec codec;
    const QString user = QString::fromLatin1(codec.encrypt(server.user().toUtf8()));
    const QString password = QString::fromLatin1(codec.encrypt(server.password().toUtf8()));
    QCOMPARE(call(QStringLiteral("SET_SCRIPT_SETTING(-1,\"vm\",3,\"127.0.0.1\",2,\"UTF-8\","
                                 "\"%1\",\"%2\",\"\",\"\",0,10,\"touch.usc\",15,1)")
                      .arg(user, password)),
             QStringLiteral("RES_SET_SCRIPT_SETTING{0}"));
    // What Modify shows of it.
    QCOMPARE(call("GET_SCRIPT_SETTING(1)"),
             QStringLiteral("RES_GET_SCRIPT_SETTING{0}{\"vm\",3,\"127.0.0.1\",2,\"UTF-8\",\"\","
                            "\"\",\"\",\"\",0,10,\"touch.usc\",15,1,1}"));

    const QString sentUser = userTyped ? user : QString();
    const QString sentPassword = typedPassword.isEmpty()
                                     ? QString()
                                     : QString::fromLatin1(codec.encrypt(typedPassword.toUtf8()));
    QSignalSpy finished(&component.queue(), &QueuedScriptExec::scriptExecFinished);
    QElapsedTimer running;
    running.start();
    QCOMPARE(call(QStringLiteral("EXEC_SCRIPT_SIMULATION(3,\"%1\",2,\"UTF-8\",\"%2\",\"%3\","
                                 "\"\",\"\",0,10,\"%4\",%5)")
                      .arg(testedHost, sentUser, sentPassword, testedScript)
                      .arg(kRunTimeoutSeconds)),
             QStringLiteral("RES_EXEC_SCRIPT_SIMULATION{0}"));
    // The run ends by its script time-out at the latest.
    QVERIFY2(finished.wait(kRunTimeoutSeconds * 1000 + 10000), server.serverLog().constData());
    const QString result = call("GET_SCRIPT_EXEC_RESULT");
    QVERIFY2(!result.contains(server.password()), qPrintable(result));
    const QString errors = component.queue().getLastError();
    if (logsIn) {
        QVERIFY2(component.queue().isSuccess(), qPrintable(result + server.serverLog()));
        QCOMPARE(result, QStringLiteral("RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}"));
        QVERIFY2(!errors.contains("Command Timeout."),
                 qPrintable(QStringLiteral("the run was cut by its %1 s script time-out after %2 "
                                           "ms, the remote shell with it: ")
                                .arg(kRunTimeoutSeconds)
                                .arg(running.elapsed()) +
                            errors));
        QVERIFY2(QFile::exists(done),
                 qPrintable("no " + done + " after a run of " + QString::number(running.elapsed()) +
                            " ms: " + errors + server.serverLog()));
    } else {
        QVERIFY2(!component.queue().isSuccess(), qPrintable(result));
        QVERIFY(!QFile::exists(done));
    }
    // The stored credentials are still the stored ones.
    const ScriptSetting stored = ScriptSettingFileAccess().read(1);
    QCOMPARE(stored.getGeneralUserName(), server.user());
    QCOMPARE(stored.getGeneralUserPass(), server.password());
}

QTEST_GUILESS_MAIN(TestSshTestRun)
#include "tst_sshtestrun.moc"
