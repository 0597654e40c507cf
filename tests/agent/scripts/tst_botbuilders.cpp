// The builder factory and the builders: which builder a setting gets, the
// values it hands on (OS conventions, time-outs, character set, decrypted
// login values), the terminal programs and arguments, and the dialogue file.

#include "CommonDirUtils.h"
#include "CryptCodec.h"
#include "MacSHScriptKickerBuilder.h"
#include "MacSSHBotBuilder.h"
#include "MacTelnetBotBuilder.h"
#include "ScriptSetting.h"
#include "TerminalBot.h"
#include "TerminalBotBuilderFactory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
QString scriptDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
}

// Replaces an existing file of that name. True means the file could be opened and its mode set to
// 0600, that is, readable by the owner and not executable.
bool writeScript(const QString &name, const QByteArray &bytes)
{
    const QString path = scriptDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

// Common starting point for the factory tests. Protocol and system are plain ints that are cast,
// so rows can pass numbers without a builder, such as protocol 7. The times are in seconds here,
// while the builders report milliseconds: 30 becomes 30000 and 120 becomes 120000.
ScriptSetting setting(int protocol, int hostOS, const QString &path)
{
    ScriptSetting s;
    s.setProtocol(ScriptSetting::Protocol(protocol));
    s.setHostOS(ScriptSetting::HostOS(hostOS));
    s.setScriptPath(path);
    s.setHostName(QStringLiteral("host.example"));
    s.setCharSetName(QStringLiteral("ISO-8859-1"));
    s.setConnectionTimeout(30);
    s.setShutdownTime(120);
    s.setMaxRetry(3);
    return s;
}
} // namespace

class TestBotBuilders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choosesBuilder_data();
    void choosesBuilder();
    void handsOnValues();
    void terminalPrograms();
    void dialogueFile();

private:
    QTemporaryDir root;
};

void TestBotBuilders::initTestCase()
{
    QVERIFY(root.isValid());
    // Must come before writeScript, which asks CommonDirUtils for the scripts folder of this root.
    qputenv("VYX_ROOT", root.path().toUtf8());
    QVERIFY(writeScript("login.usc", "rcv=login:\nsnd=$u1\n"));
}

// An empty builderClass means that the factory must return no builder; the name and time-out in
// such a row are not looked at.
void TestBotBuilders::choosesBuilder_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("hostOS");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("builderClass");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<int>("msTimeout");

    QTest::newRow("none") << 0 << 2 << "login.usc"
                          << ""
                          << "" << 0;
    QTest::newRow("unknown protocol") << 7 << 2 << "login.usc"
                                      << ""
                                      << "" << 0;
    QTest::newRow("missing file") << 2 << 2 << "absent.usc"
                                  << ""
                                  << "" << 0;
    QTest::newRow("empty path") << 1 << 2 << ""
                                << ""
                                << "" << 0;
    // A path that climbs out of the scripts folder gives no builder, just like a missing file.
    QTest::newRow("path outside the folder") << 3 << 2 << "../login.usc"
                                             << ""
                                             << "" << 0;
    QTest::newRow("telnet") << 1 << 4 << "login.usc"
                            << "MacTelnetBotBuilder"
                            << "UNIX" << 30000;
    QTest::newRow("ssh1") << 2 << 3 << "login.usc"
                          << "MacSSHBotBuilder"
                          << "MacOSX" << 30000;
    QTest::newRow("ssh2 windows") << 3 << 1 << "login.usc"
                                  << "MacSSHBotBuilder"
                                  << "Windows" << 30000;
    // A system number without conventions of its own still gets a builder; its name is UNKNOWN and
    // its line end is a plain newline.
    QTest::newRow("ssh2 other os") << 3 << 0 << "login.usc"
                                   << "MacSSHBotBuilder"
                                   << "UNKNOWN" << 30000;
    // A local script runs on this machine, so the host system in the setting (1, Windows in the
    // row for ssh2) is ignored. The file was not created by initTestCase, so the factory does not
    // require it to exist for this protocol. The connection time-out is the largest int and not
    // the 30 seconds of the setting.
    QTest::newRow("local script, any os") << 4 << 1 << "anything.sh"
                                          << "MacSHScriptKickerBuilder"
                                          << "MacOSX" << 2147483647;
}

void TestBotBuilders::choosesBuilder()
{
    QFETCH(int, protocol);
    QFETCH(int, hostOS);
    QFETCH(QString, path);
    QFETCH(QString, builderClass);
    QFETCH(QString, osName);
    QFETCH(int, msTimeout);
    const QSharedPointer<TerminalBotBuilder> builder =
        TerminalBotBuilderFactory().createBuilder(setting(protocol, hostOS, path));
    if (builderClass.isEmpty()) {
        QVERIFY(!builder);
        // Stops here because the checks below would dereference a null builder.
        return;
    }
    QVERIFY(builder);
    // The meta-object gives the class that was really created, although the factory returns a
    // pointer to the base type.
    QCOMPARE(QString::fromLatin1(builder->metaObject()->className()), builderClass);
    QCOMPARE(builder->getOSName(), osName);
    QCOMPARE(builder->getMsTimeout(), msTimeout);
    QCOMPARE(builder->getMsScriptTimeout(), 120000);
    QCOMPARE(builder->getMaxRetry(), 3);
    QCOMPARE(builder->getHostAddress(), QStringLiteral("host.example"));
    QCOMPARE(builder->getHostCharCode(), QStringLiteral("ISO-8859-1"));
    // The setting carries no port, so the builder must leave it empty and not fill in a number.
    QVERIFY(builder->getPort().isEmpty());
    // Protocol 2 stands for SSH version 1 and protocol 3 for version 2, hence the minus 1. The
    // cast result is used unchecked because the class name was compared above, and a failed
    // comparison leaves the function.
    if (protocol == 2 || protocol == 3)
        QCOMPARE(int(qobject_cast<MacSSHBotBuilder *>(builder.data())->protocolVersion),
                 protocol - 1);
    // Only Windows ends a line with CR LF; the other names in the table use LF.
    const QString newline = osName == QLatin1String("Windows") ? "\r\n" : "\n";
    QCOMPARE(builder->getOSCommand().getNewLineCode(), newline);
}

void TestBotBuilders::handsOnValues()
{
    ScriptSetting s = setting(3, 2, QStringLiteral("login.usc"));
    CryptCodec codec;
    // Stored encrypted as in a real setting; the builder has to decrypt the values before handing
    // them on.
    s.setEncryptedGeneralUserName(codec.encrypt("alice"));
    s.setEncryptedGeneralUserPass(codec.encrypt("pa ss"));
    s.setEncryptedAdminUserName(codec.encrypt("root"));
    s.setCharSetName(QString());
    s.setShutdownTime(0);
    // 5000000 seconds are 5000000000 ms, more than the 2147483647 an int can hold.
    s.setConnectionTimeout(5000000); // out of range: saturates
    const QSharedPointer<TerminalBotBuilder> builder = TerminalBotBuilderFactory().createBuilder(s);
    QVERIFY(builder);
    const ScriptShutdownParams params = builder->getParams();
    // The general user's login goes to u1 and p1 and the administrator's to u2 and p2; these are
    // the names a dialogue file refers to, as in "snd=$u1".
    QCOMPARE(params.getParam("u1"), QStringLiteral("alice"));
    QCOMPARE(params.getParam("p1"), QStringLiteral("pa ss"));
    QCOMPARE(params.getParam("u2"), QStringLiteral("root"));
    // No administrator password was set, so asking for it gives an empty string and does not fail.
    QCOMPARE(params.getParam("p2"), QString());
    QCOMPARE(builder->getHostCharCode(), QString());
    QCOMPARE(builder->getMsTimeout(), 2147483647);

    const QSharedPointer<TerminalBot> bot = builder->createTerminalBot();
    QVERIFY(bot);
    // The bot takes over the builder's limits, including the saturated one.
    QCOMPARE(bot->connectionTimeout(), 2147483647);
    // A shutdown time of 0 still bounds the run.
    QCOMPARE(bot->scriptTimeout(), TerminalBot::MIN_SCRIPT_TIMEOUT_MS);
    QCOMPARE(bot->getMaxRetryConnection(), 3);
    QVERIFY(!bot->isFinished());
}

void TestBotBuilders::terminalPrograms()
{
    MacSSHBotBuilder ssh(SSHProtocolVer2);
    ssh.setHostAddress(QStringLiteral("10.0.0.5"));
    ssh.setPort(QStringLiteral("2222"));
    // Program and arguments are read after createAccessor, which works them out from the host and
    // port set before it.
    QVERIFY(ssh.createAccessor());
    QCOMPARE(ssh.getProcessFile(), QStringLiteral("/usr/bin/ssh"));
    // The "--" ends the options, so a host name that starts with a dash cannot be taken for one.
    // The doubled -t forces a terminal on the remote side even though ssh's own input is not one.
    QCOMPARE(ssh.getProcessArgs(),
             (QStringList{"-tt", "-2", "-p", "2222", "-o", "StrictHostKeyChecking=accept-new", "--",
                          "10.0.0.5"}));
    QCOMPARE(ssh.getWorkingDirectory(), QDir::currentPath());

    MacSSHBotBuilder ssh1(SSHProtocolVer1);
    ssh1.setHostAddress(QStringLiteral("h"));
    ssh1.createAccessor();
    // Without a port the -p option is left out altogether.
    QCOMPARE(ssh1.getProcessArgs(),
             (QStringList{"-tt", "-1", "-o", "StrictHostKeyChecking=accept-new", "--", "h"}));

    MacTelnetBotBuilder telnet;
    telnet.setHostAddress(QStringLiteral("h"));
    telnet.setPort(QStringLiteral("23"));
    QVERIFY(telnet.createAccessor());
    QCOMPARE(telnet.getProcessFile(), QStringLiteral("/usr/bin/telnet"));
    // telnet takes the port as a second positional argument after the host, not as an option.
    QCOMPARE(telnet.getProcessArgs(), (QStringList{"--", "h", "23"}));

    MacSHScriptKickerBuilder shell;
    QVERIFY(!shell.loadScriptFile(QString()));
    // For a local script, loading only records the path for bash to run: a file that is not there
    // is accepted, and the dialogue text stays empty.
    QVERIFY(shell.loadScriptFile(QStringLiteral("/x/stop.sh")));
    QVERIFY(shell.getScript().isEmpty());
    QVERIFY(shell.createAccessor());
    QCOMPARE(shell.getProcessFile(), QStringLiteral("/bin/bash"));
    QCOMPARE(shell.scriptFilePath, QStringLiteral("/x/stop.sh"));
}

void TestBotBuilders::dialogueFile()
{
    // The explicit length of 19 is needed because the text contains a NUL, at which a plain C
    // string would end. Loading cuts at that byte, so the first 12 bytes remain and "rcv=c" is
    // dropped.
    QVERIFY(writeScript("nul.usc", QByteArray("rcv=a\nsnd=b\n\0rcv=c\n", 19)));
    MacTelnetBotBuilder builder;
    QVERIFY(builder.loadScriptFile(scriptDir() + "/nul.usc"));
    QCOMPARE(builder.getScript(), QStringLiteral("rcv=a\nsnd=b\n"));
    builder.setScript(QStringLiteral("kept"));
    // A failed load must leave the script already held untouched, whether the file is missing or
    // the path is a folder.
    QVERIFY(!builder.loadScriptFile(scriptDir() + "/absent.usc"));
    QVERIFY(!builder.loadScriptFile(scriptDir()));
    QCOMPARE(builder.getScript(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestBotBuilders)
#include "tst_botbuilders.moc"
