// The main road with a shutdown script: the simulated UPS loses mains power,
// the agent counts down, its shutdown sequence runs the script, which logs
// in to a private sshd with a password through the askpass helper and
// leaves a file, then the OS is shut down (stub) and the UPS is ordered to
// stop its output; the agent then stops cleanly.

#include "AgentFixture.h"
#include "CommonDirUtils.h"
#include "CryptCodec.h"
#include "LocalIpcNames.h"
#include "ScriptSettingFileAccess.h"
#include "SshServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {
constexpr int kExternalWaitS = 40;

// What a failure needs to say which step of the script's run did not come:
// the agent's events and the UPS's reports in time order, the script
// runner's own log and the server's.
QByteArray scriptStory(const AgentFixture &fixture, SshServer &server)
{
    QByteArray story = "--- events, the UPS and the agent's output\n" + fixture.timeline().toUtf8();
    const QDir logs(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    for (const QString &name :
         logs.entryList({QStringLiteral("ScriptExecutionController*")}, QDir::Files)) {
        QFile log(logs.filePath(name));
        if (log.open(QIODevice::ReadOnly))
            story += "\n--- " + name.toUtf8() + "\n" + log.readAll().right(6000);
    }
    return story + "\n--- sshd\n" + server.serverLog().right(4000);
}
} // namespace

class TestSshShutdown : public QObject
{
    Q_OBJECT

private slots:
    void mainsFailureRunsShutdownScriptOverSsh();
};

void TestSshShutdown::mainsFailureRunsShutdownScriptOverSsh()
{
    SshServer server;
    const QString why = server.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // An ssh login on a loaded machine takes seconds: the sequence waits for
    // scripts only this long.
    QVERIFY(fixture.writeShutdownTimes(3, 1, kExternalWaitS, 19));
    QVERIFY(fixture.writeSettings("ScriptExecutionController.ini", "TERMINAL_PROGRAM_PARAM",
                                  {{"SSH_PATH", server.clientWrapper()}}));
    {
        // The script runner's own log, for a failure to tell.
        QFile settings(fixture.iniDir() + "/ScriptExecutionController.ini");
        QVERIFY(settings.open(QIODevice::Append));
        settings.write("[SCRIPTLOG_PARAM]\nDBGLOG=1\n");
    }
    QVERIFY(QDir().mkpath(MAC_INST_DIR()));
    QVERIFY(QFile::copy(QStringLiteral(PASSWICK), MAC_INST_DIR() + "Passwick"));

    const QString done = server.userDir() + "/done";
    const QString scriptDir = QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
    {
        QFile dialogue(scriptDir + "/down.usc");
        QVERIFY(dialogue.open(QIODevice::WriteOnly));
        dialogue.write("rcv=$\nsnd=touch " + done.toUtf8() + "\n");
        dialogue.close();
        QVERIFY(::chmod(QFile::encodeName(dialogue.fileName()).constData(), 0600) == 0);
    }
    ScriptSetting setting;
    setting.setScriptName(QStringLiteral("down"));
    setting.setProtocol(ScriptSetting::ProtocolSSH2);
    setting.setHostOS(ScriptSetting::HostOSLinux);
    setting.setHostName(QStringLiteral("127.0.0.1"));
    setting.setCharSetName(QStringLiteral("UTF-8"));
    setting.setEncryptedGeneralUserName(CryptCodec().encrypt(server.user().toUtf8()));
    setting.setEncryptedGeneralUserPass(CryptCodec().encrypt(server.password().toUtf8()));
    // A login on a busy machine (the client, sshd's re-exec, the askpass
    // helper, the user's shell) can take more than 10 s.
    setting.setConnectionTimeout(30);
    setting.setShutdownTime(30);
    setting.setScriptPath(QStringLiteral("down.usc"));
    setting.setEnabledExecShutdown(1);
    ScriptSettingFileAccess().create(setting);

    const QString scenario = fixture.scenarioCopy("mains-fails.scn", "minute 20");
    QVERIFY(!scenario.isEmpty());
    fixture.stampSimulatorReports();
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());

    if (!QTest::qWaitFor([&] { return QFile::exists(done); }, (kExternalWaitS + 30) * 1000)) {
        qWarning().noquote() << scriptStory(fixture, server);
        QFAIL("the script left no file");
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"},
                              (kExternalWaitS + 30) * 1000);
    if (!QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); }, 30000)) {
        // Which order the UPS got and when, against the OS shutdown call.
        const QDateTime called = fixture.shutdownCallTimes().value(0);
        const QStringList lines = fixture.simulatorLines();
        const QList<QDateTime> times = fixture.simulatorTimes();
        QString orders;
        for (int i = 0; i < lines.size() && i < times.size(); ++i) {
            if (!lines.at(i).startsWith("ORDER"))
                continue;
            const qint64 after = called.msecsTo(times.at(i));
            orders += QStringLiteral("\n  %1 at %2, %3 ms %4 the OS shutdown call")
                          .arg(lines.at(i), times.at(i).toString("hh:mm:ss.zzz"))
                          .arg(qAbs(after))
                          .arg(after < 0 ? "before" : "after");
        }
        qWarning().noquote() << "the UPS's orders:" << (orders.isEmpty() ? " none" : orders) << "\n"
                             << fixture.timeline();
        QFAIL("the UPS's output did not go off within 30 s of the OS shutdown call");
    }

    // Each time is the thing's own: the script's file's modification time,
    // the stub's record of its call, the agent's log entry and the UPS's own
    // time of its report.
    const QDateTime scriptRan = QFileInfo(done).lastModified();
    const QList<QDateTime> osDown = fixture.shutdownCallTimes();
    const AgentFixture::Event scriptStep = fixture.firstEvent(1118, 2001);
    const QStringList lines = fixture.simulatorLines();
    const QList<QDateTime> times = fixture.simulatorTimes();
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    const int off = lines.indexOf("OUTPUT OFF");
    const QString timeline =
        "script's file " + scriptRan.toString("hh:mm:ss.zzz") + "\n" + fixture.timeline();
    QVERIFY2(scriptStep.id == 1118 && order >= 0 && off >= 0 && osDown.size() == 1,
             qPrintable(timeline));
    // The script ran before the OS went down and the UPS was ordered off; the
    // UPS's output went off after the OS shutdown.
    QVERIFY2(scriptStep.time <= times[order], qPrintable(timeline));
    QVERIFY2(scriptRan <= osDown.first(), qPrintable(timeline));
    QVERIFY2(scriptRan <= times[order], qPrintable(timeline));
    QVERIFY2(osDown.first() <= times[off], qPrintable(timeline));

    QCOMPARE(fixture.stopAgent(), 0);
    // The script ran once, and the askpass pipes are gone with its session.
    QCOMPARE(fixture.shutdownCalls().size(), 1);
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
}

QTEST_GUILESS_MAIN(TestSshShutdown)
#include "tst_sshshutdown.moc"
