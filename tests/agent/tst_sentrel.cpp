#include "CryptCodec.h"
#include "Sentrel.h"
#include "SettingsImportSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <signal.h>
#include <sys/stat.h>

namespace {

const QString kProduct = QStringLiteral("/var/lib/KAVEX/VYX/1.0");
// The agent's log entries reach the disk from a writer thread, and before it
// exits the agent writes its queued settings saves and log entries and flushes
// them; on a disk other programs keep busy each flush can take seconds, so a
// record on the disk and a quit are waited for this long.
constexpr int kDiskMs = 60000;

// Directory contents are stood for by one marker file; "" = no directory.
void makeDir(const QString &path, const QString &marker)
{
    if (marker.isEmpty())
        return;
    QVERIFY(QDir().mkpath(path));
    QFile file(path + "/" + marker);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QString markerOf(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return QString("");
    return QDir(path).entryList(QDir::Files).join("+");
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The ids of the agent's start and stop events, as distributed to the scripts.
QStringList startStopEvents(const QStringList &lines)
{
    QStringList ids;
    const QRegularExpression pattern("^DISTRIBUTE_EVENT\\((1003|1004),");
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            ids << match.captured(1);
    }
    return ids;
}

// The agents of these tests stay off the network: stand-alone, and a
// broadcast would stay on loopback. An import replaces the settings folder,
// so a pending one gets the file too.
void keepOffTheNetwork(const QString &root)
{
    for (const char *folder : {"/INI", "/INI_IMPORT"}) {
        const QString dir = root + kProduct + folder;
        if (QString(folder) == "/INI_IMPORT" && !QFileInfo(dir).isDir())
            continue;
        QVERIFY(QDir().mkpath(dir));
        QFile file(dir + "/RemoteAgent.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[RemoteAgentSetting]\nCOMMUNICATION_LEVEL=2\n"
                   "BROADCAST_ADDRESS=127.255.255.255\n");
    }
}

} // namespace

class TestSentrel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void agentNameLength_data();
    void agentNameLength();
    void importSwap_data();
    void importSwap();
    void stopRequests_data();
    void stopRequests();
    void notAStopRequest_data();
    void notAStopRequest();
    void stopWithoutAgent();
    void secondAgentWithoutStopChannel();
    void stopsWithoutScriptComponent();
    void keySettingReadAtStart_data();
    void settingsFilesThatFailToLoadAreKept();
    void settingsFilesNeverLeftEmpty();
    void keySettingReadAtStart();

private:
    QString eventLogDayFile() const;
    QString root() const { return dir->path(); }
    QString events() const { return root() + "/events.txt"; }
    QProcessEnvironment environment(const QString &scripts) const;
    // Starts the agent (with its fakes) and waits until event 1003 has reached the scripts.
    bool startAgent(QProcess &agent, const QStringList &arguments, const QString &scripts);
    int forwardStop(const QStringList &arguments);
    // Starts the agent with its fakes and stops it again.
    bool runAgentOnce();
    // What the agent's runs wrote to their diagnostic logs.
    QString diagnosticLog() const;

    std::unique_ptr<QTemporaryDir> dir;
};

void TestSentrel::init()
{
    dir = std::make_unique<QTemporaryDir>("/tmp/vyxXXXXXX");
    QVERIFY(dir->isValid());
}

void TestSentrel::cleanup()
{
    dir.reset();
}

QProcessEnvironment TestSentrel::environment(const QString &scripts) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", root());
    env.insert("VYX_FAKE_SCRIPTS", scripts);
    return env;
}

bool TestSentrel::startAgent(QProcess &agent, const QStringList &arguments, const QString &scripts)
{
    keepOffTheNetwork(root());
    agent.setProcessEnvironment(environment(scripts));
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.setStandardOutputFile(QProcess::nullDevice());
    agent.start(SENTREL_WITH_FAKES, arguments);
    if (!agent.waitForStarted(5000))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!startStopEvents(readLines(events())).contains("1003")) {
        if (waited.hasExpired(kDiskMs) || agent.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(20);
    }
    return true;
}

int TestSentrel::forwardStop(const QStringList &arguments)
{
    QProcess stopper;
    stopper.setProcessEnvironment(environment("normal"));
    stopper.setStandardOutputFile(QProcess::nullDevice());
    stopper.start(SENTREL_PROGRAM, arguments);
    if (!stopper.waitForFinished(10000)) {
        stopper.kill();
        stopper.waitForFinished();
        return -1000;
    }
    return stopper.exitStatus() == QProcess::NormalExit ? stopper.exitCode() : -1000;
}

void TestSentrel::agentNameLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("17 ASCII letters") << "abcdefghijklmnopq"
                                      << "abcdefghijklmno";
    QTest::newRow("15 ASCII letters") << "abcdefghijklmno"
                                      << "abcdefghijklmno";
    QTest::newRow("six three-byte characters")
        << QString::fromUtf8(
               "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\xe3\x81\x8b")
        << QString::fromUtf8("\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a");
    QTest::newRow("14 letters and a two-byte character")
        << QString::fromUtf8("abcdefghijklmn\xc3\xa9") << "abcdefghijklmn";
    QTest::newRow("surrogate pair is never split")
        << QString::fromUtf8("abcdefghijkl\xf0\x9f\x98\x80") << "abcdefghijkl";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSentrel::agentNameLength()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string result = Sentrel::convToStrLength(text, 15);
    QCOMPARE(QString::fromStdString(result), expected);
    QVERIFY(result.size() <= 15);
}

void TestSentrel::importSwap_data()
{
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("import");
    QTest::addColumn<int>("failingRename"); // 0: none; n: the n-th rename fails
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("liveAfter");
    QTest::addColumn<QString>("importAfter");

    QTest::newRow("nothing staged") << "A"
                                    << ""
                                    << "" << 0 << false << "A"
                                    << "";
    QTest::newRow("import replaces the settings") << "A"
                                                  << ""
                                                  << "B" << 0 << true << "B"
                                                  << "";
    QTest::newRow("leftover backup is removed first") << "A"
                                                      << "OLD"
                                                      << "B" << 0 << true << "B"
                                                      << "";
    QTest::newRow("no settings yet") << ""
                                     << ""
                                     << "B" << 0 << true << "B"
                                     << "";
    QTest::newRow("first rename fails: all stays") << "A"
                                                   << ""
                                                   << "B" << 1 << false << "A"
                                                   << "B";
    QTest::newRow("second rename fails: settings put back") << "A"
                                                            << ""
                                                            << "B" << 2 << false << "A"
                                                            << "B";
    QTest::newRow("interrupted swap: backup is the only copy and goes back")
        << ""
        << "A"
        << "B" << 0 << true << "B"
        << "";
    QTest::newRow("interrupted swap, then the import rename fails") << ""
                                                                    << "A"
                                                                    << "B" << 3 << false << "A"
                                                                    << "B";
    QTest::newRow("interrupted swap, backup cannot go back: kept") << ""
                                                                   << "A"
                                                                   << "B" << 1 << false << ""
                                                                   << "B";
}

void TestSentrel::importSwap()
{
    QFETCH(QString, live);
    QFETCH(QString, backup);
    QFETCH(QString, import);
    QFETCH(int, failingRename);
    QFETCH(bool, swapped);
    QFETCH(QString, liveAfter);
    QFETCH(QString, importAfter);

    const QString liveDir = root() + "/INI";
    const QString backupDir = root() + "/INI_BK";
    const QString importDir = root() + "/INI_IMPORT";
    makeDir(liveDir, live);
    makeDir(backupDir, backup);
    makeDir(importDir, import);

    int renames = 0;
    const DirRename rename = [&](const QString &from, const QString &to) {
        return ++renames != failingRename && defaultDirRename(from, to);
    };
    QCOMPARE(swapInSettingsImport(importDir, liveDir, backupDir, rename), swapped);
    QCOMPARE(markerOf(liveDir), liveAfter);
    QCOMPARE(markerOf(importDir), importAfter);
    // A backup survives only where it is the last copy of the settings.
    QCOMPARE(markerOf(backupDir), QString(liveAfter.isEmpty() ? backup : ""));
}

void TestSentrel::stopRequests_data()
{
    QTest::addColumn<QStringList>("stopArguments"); // empty: SIGTERM
    QTest::addColumn<QString>("scripts");
    QTest::addColumn<bool>("quits");

    QTest::newRow("--stop") << QStringList{"--stop"} << "normal" << true;
    QTest::newRow("--stop among other arguments")
        << QStringList{"--stop", "--start"} << "normal" << true;
    QTest::newRow("SIGTERM") << QStringList() << "normal" << true;
    QTest::newRow("scripts finished before the request")
        << QStringList{"--stop"} << "early" << true;
    QTest::newRow("scripts never finish") << QStringList{"--stop"} << "never" << false;
}

void TestSentrel::stopRequests()
{
    QFETCH(QStringList, stopArguments);
    QFETCH(QString, scripts);
    QFETCH(bool, quits);

    makeDir(root() + kProduct + "/INI", "old.ini");
    makeDir(root() + kProduct + "/INI_IMPORT", "imported.ini");

    QProcess agent;
    QVERIFY(startAgent(agent, {}, scripts));
    // The imported settings replaced the old ones (the components add their own files).
    QVERIFY(QFileInfo::exists(root() + kProduct + "/INI/imported.ini"));
    QVERIFY(!QFileInfo::exists(root() + kProduct + "/INI/old.ini"));
    QVERIFY(!QFileInfo::exists(root() + kProduct + "/INI_BK"));
    struct stat st;
    QCOMPARE(::stat(qPrintable(root() + kProduct + "/tmp"), &st), 0);
    QCOMPARE(st.st_mode & 07777, 0755u);

    const QStringList probes = readLines(events()).filter("probe ");
    CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;
    QCOMPARE(probes,
             (QStringList{"probe TRUNCATE_LOG_AND_MORE -> RES_TRUNCATE_LOG{0}",
                          "probe UNKNOWN_COMMAND() -> ",
                          "probe GET_HYPERV_SERVICE_INSTALLED -> "
                          "RES_GET_HYPERV_SERVICE_INSTALLED{0}{1}",
                          "probe GET_SHUTDOWN_COUNT_STATUS() -> "
                          "RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,0,0}",
                          "probe GET_SCHEDULE_SHUTWARN -> RES_GET_SCHEDULE_SHUTWARN{0}{600}",
                          "probe GET_COMMUNICATION_LEVEL -> RES_GET_COMMUNICATION_LEVEL{0}{2}",
                          "probe GET_UPS_CONNECTED_COUNT -> STATE_IS_LOGOUT",
                          "probe GET_NETWORKPORT(1) -> RES_GET_NETWORKPORT{0}{50001,1,0}",
                          "probe crypt -> " + QString(CryptCodec().encrypt("probe"))}));
    if (scripts == "early") // one of the two conditions alone does not quit
        QVERIFY(!agent.waitForFinished(Sentrel::QUIT_DELAY_MS + 500));

    if (stopArguments.isEmpty())
        ::kill(static_cast<pid_t>(agent.processId()), SIGTERM);
    else
        QCOMPARE(forwardStop(stopArguments), 255);

    if (quits) {
        QVERIFY(agent.waitForFinished(kDiskMs));
        QCOMPARE(agent.exitStatus(), QProcess::NormalExit);
        QCOMPARE(agent.exitCode(), 0);
    } else {
        QVERIFY(!agent.waitForFinished(1500));
        agent.kill();
        agent.waitForFinished();
    }
    QCOMPARE(startStopEvents(readLines(events())), (QStringList{"1003", "1004"}));

    // The event log's day file holds both, each with the agent name as detail.
    const QString dayFile = eventLogDayFile();
    QStringList stored;
    const QRegularExpression stamped(
        "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3},(1003|1004),\"\\[.+ \\]\"$");
    for (const QString &line : readLines(dayFile)) {
        const QRegularExpressionMatch match = stamped.match(line);
        if (match.hasMatch())
            stored << match.captured(1);
    }
    QCOMPARE(stored, (QStringList{"1003", "1004"}));
}

void TestSentrel::notAStopRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::newRow("capitals") << QStringList{"--STOP"} << false;
    QTest::newRow("one argument with a comma") << QStringList{"--stop,--start"} << false;
    QTest::newRow("--start") << QStringList{"--start"} << true;
}

void TestSentrel::notAStopRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    QProcess agent;
    if (runs) {
        // Such a process is an agent, not a forwarder: it starts and records 1003.
        QVERIFY(startAgent(agent, arguments, "normal"));
        QVERIFY(!agent.waitForFinished(300));
    } else {
        // Refused at once: neither a forwarder (255) nor a second agent,
        // and the running one goes on.
        QVERIFY(startAgent(agent, {}, "normal"));
        QCOMPARE(forwardStop(arguments), 2);
        QCOMPARE(agent.state(), QProcess::Running);
        QCOMPARE(startStopEvents(readLines(events())), QStringList{"1003"});
    }
    QCOMPARE(forwardStop({"--stop"}), 255);
    QVERIFY(agent.waitForFinished(kDiskMs));
    QCOMPARE(agent.exitCode(), 0);
}

void TestSentrel::stopWithoutAgent()
{
    QElapsedTimer took;
    took.start();
    QCOMPARE(forwardStop({"--stop"}), 255);
    QVERIFY(took.elapsed() < 5000);
    QVERIFY(!QFileInfo::exists(events()));
}

void TestSentrel::secondAgentWithoutStopChannel()
{
    QProcess first;
    QVERIFY(startAgent(first, {}, "normal"));

    // The stop channel's name is taken: the second agent runs without one, and
    // SIGTERM still ends it once its scripts are done.
    QProcess second;
    second.setProcessEnvironment(environment("normal"));
    second.setStandardOutputFile(QProcess::nullDevice());
    second.start(SENTREL_WITH_FAKES, QStringList());
    QVERIFY(second.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(startStopEvents(readLines(events())).count("1003"), 2, kDiskMs);
    ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
    QVERIFY(second.waitForFinished(kDiskMs));
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(!first.waitForFinished(200));
    QCOMPARE(forwardStop({"--stop"}), 255);
    QVERIFY(first.waitForFinished(kDiskMs));
    QCOMPARE(first.exitCode(), 0);
}

QString TestSentrel::eventLogDayFile() const
{
    return root() + "/var/lib/KAVEX/VYX/1.0/LOG/eventlog" + QDate::currentDate().toString("MMdd") +
           ".txt";
}

void TestSentrel::stopsWithoutScriptComponent()
{
    // The agent as shipped so far has no script component: nobody reports the
    // stop-time scripts done, and the stop must not wait for that.
    QProcess agent;
    agent.setProcessEnvironment(environment("normal"));
    agent.setStandardOutputFile(QProcess::nullDevice());
    agent.start(SENTREL_PROGRAM, QStringList());
    QVERIFY(agent.waitForStarted(5000));
    const QRegularExpression started(",1003,");
    QTRY_VERIFY_WITH_TIMEOUT(!readLines(eventLogDayFile()).filter(started).isEmpty(), kDiskMs);
    QCOMPARE(forwardStop({"--stop"}), 255);
    QVERIFY(agent.waitForFinished(kDiskMs));
    QCOMPARE(agent.exitCode(), 0);
    QCOMPARE(readLines(eventLogDayFile()).filter(QRegularExpression(",1004,")).size(), 1);
}

bool TestSentrel::runAgentOnce()
{
    QProcess agent;
    if (!startAgent(agent, {}, "normal"))
        return false;
    if (forwardStop({"--stop"}) != 255 || !agent.waitForFinished(kDiskMs)) {
        agent.kill();
        agent.waitForFinished();
        return false;
    }
    return agent.exitStatus() == QProcess::NormalExit && agent.exitCode() == 0;
}

QString TestSentrel::diagnosticLog() const
{
    QDir logs(root() + kProduct + "/LOG");
    QString text;
    for (const QString &name : logs.entryList({"QLog_Sentrel_*.log"}, QDir::Files))
        text += readLines(logs.filePath(name)).join('\n') + '\n';
    return text;
}

void TestSentrel::keySettingReadAtStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key"); // the key in effect; empty: the codec refuses
    QTest::addColumn<QString>("logged");

    const QByteArray own = QByteArray(32, '\x5a').toHex();
    // The built-in key without a file is what stopRequests sees; the codec's
    // own tests cover the forms of the file.
    QTest::newRow("deployment's key") << "[CRYPT]\nENCRYPT_KEY=" + own + "\n" << own << QString();
    QTest::newRow("63 digits: refused")
        << "[CRYPT]\nENCRYPT_KEY=" + own.left(63) + "\n"
        << QByteArray() << "holds an encryption key that is not 64 hexadecimal digits";
}

// The agent takes the credentials key from its settings at start; a key it
// cannot use stops the codec, with a line in the diagnostic log that never
// shows the key.
void TestSentrel::keySettingReadAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QString, logged);

    QVERIFY(QDir().mkpath(root() + kProduct + "/INI"));
    {
        QFile file(root() + kProduct + "/INI/CryptSettings.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(runAgentOnce());

    QString expected;
    if (!key.isEmpty()) {
        CryptCodec::ENCRYPT_KEY = key;
        expected = QString(CryptCodec().encrypt("probe"));
        CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;
    }
    QCOMPARE(readLines(events()).filter("probe crypt").value(0), "probe crypt -> " + expected);
    const QString log = diagnosticLog();
    if (logged.isEmpty())
        QVERIFY2(!log.contains("CryptCodec"), qPrintable(log));
    else
        QVERIFY2(log.contains(logged), qPrintable(log));
    QVERIFY(!log.contains("5a5a5a5a"));
}

// Every settings file the agent reads, in a form the INI reader refuses as a
// whole: a run of the agent (start, stop and the saves on the way out)
// leaves each one as it was, with no backup or copy made of it.
void TestSentrel::settingsFilesThatFailToLoadAreKept()
{
    const QStringList files{"scheduler.ini",       "eventlog.ini",         "UPSParam.ini",
                            "UPSDefaultData.ini",  "UPSData.ini",          "ComSearch.ini",
                            "ShutdownOSParam.ini", "ShutdownUPSParam.ini", "ShutdownOption.ini",
                            "OSController.ini",    "SentrelAppParam.ini",  "CryptSettings.ini",
                            "NetworkSettings.ini"};
    const QString ini = root() + kProduct + "/INI/";
    QVERIFY(QDir().mkpath(ini));
    for (const QString &name : files) {
        QFile file(ini + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("KEY=" + name.toUtf8() + " before any section\n[SECTION]\nKEY=1\n");
    }
    QVERIFY(runAgentOnce());

    for (const QString &name : files) {
        QFile file(ini + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY2(file.readAll() ==
                     "KEY=" + name.toUtf8() + " before any section\n[SECTION]\nKEY=1\n",
                 qPrintable(name));
    }
    const QStringList copies =
        QDir(ini).entryList(QDir::Files).filter(QRegularExpression("\\.(back|unread)"));
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(' ')));
}

// A run from an empty data root creates the settings it needs whole: no
// settings file and no backup is ever left with 0 bytes.
void TestSentrel::settingsFilesNeverLeftEmpty()
{
    QVERIFY(runAgentOnce());
    const QFileInfoList created =
        QDir(root() + kProduct + "/INI").entryInfoList(QDir::Files | QDir::Hidden);
    QVERIFY(!created.isEmpty());
    for (const QFileInfo &file : created)
        QVERIFY2(file.size() > 0, qPrintable(file.fileName()));
}

QTEST_GUILESS_MAIN(TestSentrel)
#include "tst_sentrel.moc"
