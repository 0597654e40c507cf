// A shutdown script over ssh for real: a private sshd on 127.0.0.1, a test
// user with a password, the ssh client, and the askpass helper that fetches
// the password from the script's responder. The dialogue waits for the
// shell's prompt and runs a command that leaves a file. While it runs, no
// process's command line shows the script's user name.

#include "BrokenPipeSignal.h"
#include "CommonDirUtils.h"
#include "CryptCodec.h"
#include "LocalIpcNames.h"
#include "QueuedScriptExec.h"
#include "ScriptSetting.h"
#include "SshServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>

namespace {
bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// One look at every process's command line: those that hold the user name
// (the server's side, sshd and what runs as that user, left out), and
// whether an ssh client was among them. ssh itself hands the askpass helper
// a prompt naming the user; the helper clears it as it starts, but it shows
// until then, so the helper is left out too.
QStringList commandLinesHolding(const QString &text, bool *sshSeen)
{
    const struct passwd *account = ::getpwnam(text.toUtf8().constData());
    const uint remoteUid = account ? account->pw_uid : uint(-2);
    QStringList holding;
    const QStringList pids = QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs);
    for (const QString &pid : pids) {
        if (QFileInfo("/proc/" + pid).ownerId() == remoteUid)
            continue;
        QFile file("/proc/" + pid + "/cmdline");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argv = file.readAll().split('\0');
        if (argv.isEmpty() || argv.first().isEmpty() || argv.first().startsWith("sshd") ||
            argv.first().endsWith("/Passwick"))
            continue;
        if (argv.first().endsWith("/ssh") && argv.contains("-tt"))
            *sshSeen = true;
        const QByteArray line = argv.join(' ');
        if (line.contains(text.toUtf8()))
            holding << pid + ": " + QString::fromUtf8(line);
    }
    return holding;
}
} // namespace

class TestSshScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logsInWithPasswordAndRunsCommand_data();
    void logsInWithPasswordAndRunsCommand();

private:
    QTemporaryDir root;
};

void TestSshScript::initTestCase()
{
    // A helper that has gone away must fail the write, not end the test.
    ignoreBrokenPipeSignal();
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    // The helper where ssh is told to find it.
    QVERIFY(QDir().mkpath(MAC_INST_DIR()));
    QVERIFY(QFile::copy(QStringLiteral(PASSWICK), MAC_INST_DIR() + "Passwick"));
    QDir().mkpath(MAC_TEMPORARY());
}

void TestSshScript::logsInWithPasswordAndRunsCommand_data()
{
    QTest::addColumn<bool>("rightPassword");
    QTest::newRow("right password") << true;
    QTest::newRow("wrong password") << false;
}

void TestSshScript::logsInWithPasswordAndRunsCommand()
{
    QFETCH(bool, rightPassword);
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
    QVERIFY(writeFile(scriptDir + "/touch.usc", "rcv=$\nsnd=touch " + done.toUtf8() + "\n", 0600));

    ScriptSetting setting;
    setting.setProtocol(ScriptSetting::ProtocolSSH2);
    setting.setHostOS(ScriptSetting::HostOSLinux);
    setting.setHostName(QStringLiteral("127.0.0.1"));
    setting.setCharSetName(QStringLiteral("UTF-8"));
    CryptCodec codec;
    setting.setEncryptedGeneralUserName(codec.encrypt(server.user().toUtf8()));
    const QString password = rightPassword ? server.password() : QStringLiteral("not it");
    setting.setEncryptedGeneralUserPass(codec.encrypt(password.toUtf8()));
    setting.setConnectionTimeout(10);
    setting.setShutdownTime(15);
    setting.setScriptPath(QStringLiteral("touch.usc"));

    QueuedScriptExec queue;
    QSignalSpy done_(&queue, &QueuedScriptExec::scriptExecFinished);
    QVERIFY(queue.start({setting}, QueuedScriptExec::SimulationRun));
    // Every process's command line, as any local user may read it, until
    // the run ends.
    bool sshSeen = false;
    QStringList showing;
    QElapsedTimer running;
    running.start();
    while (done_.isEmpty() && running.elapsed() < 20000) {
        showing << commandLinesHolding(server.user(), &sshSeen);
        done_.wait(5);
    }
    QVERIFY2(!done_.isEmpty(), server.serverLog().constData());
    QVERIFY(sshSeen);
    QVERIFY2(showing.isEmpty(), qPrintable(showing.join('\n')));
    const QString errors = queue.getLastError();
    QVERIFY2(!errors.contains(password), qPrintable(errors));
    if (rightPassword) {
        QVERIFY2(queue.isSuccess(), qPrintable(errors + server.serverLog()));
        QVERIFY(QFile::exists(done));
    } else {
        QVERIFY(!queue.isSuccess());
        QVERIFY(!QFile::exists(done));
    }
    // The askpass pipes live only as long as the session.
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
    QVERIFY(!QFile::exists(SVOUT_FILE_PATH()));
}

QTEST_GUILESS_MAIN(TestSshScript)
#include "tst_sshscript.moc"
