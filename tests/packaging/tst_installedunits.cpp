// The Debian package installed into a private root (dpkg --root) and its
// programs run by unitsandbox under the restrictions of their own installed
// unit files: the system-call filter with this machine's systemd groups, the
// capabilities, and the read-only and writable paths in a private mount
// namespace. The programs' VYX_ROOT is the install root.

#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "PackageTestFiles.h"
#include "RecordMetaTypes.h"
#include "ReservedPort.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace PackageTest;

namespace {

const char kBin[] = "/usr/lib/KAVEX/VYX/1.0";
const char kAgentUnit[] = "/usr/lib/systemd/system/local.vyx.Sentrel.service";
const char kTrayUnit[] = "/usr/lib/systemd/system/Traykeeper.service";
// A desktop user who is in the tray group.
constexpr uint kMemberUid = 4242;

// Whether the process holds the file open.
bool holdsOpen(qint64 pid, const QString &path)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == path)
            return true;
    }
    return false;
}

// A program of the package, run for a test, stopped at the end.
struct Running
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Running()
    {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(30000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    QString output() { return QString::fromLocal8Bit(process->readAllStandardError()); }
};

} // namespace

class TestInstalledUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trayPipesForTheTrayGroup();
    void agentAfterUpgradeKeepsTheUpsAndSaves();

private:
    bool install(const QString &root, const QString &deb);
    QProcessEnvironment environment(const QString &root) const;
    bool startUnit(Running &program, const QString &unit, const QString &root, bool accounts,
                   const QProcessEnvironment &env);

    QString m_deb;
    QString m_groups = QStringLiteral("-");
    bool m_namespace = false;
    QTemporaryDir m_work;
};

void TestInstalledUnits::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the programs run as root under their units, the tray icon as a "
              "second user");
    const QStringList debs = QDir(PACKAGE_DIR).entryList({"vyx_*.deb"}, QDir::Files);
    QVERIFY2(debs.size() == 1, "no package: the debpackage_build test makes it");
    m_deb = QDir(PACKAGE_DIR).filePath(debs.first());
    registerRecordMetaTypes();
    QVERIFY(m_work.isValid());
    // The units' read-only and writable paths need a mount namespace of
    // their own, as systemd makes one; some containers allow none.
    m_namespace = run("unshare", {"--mount", "true"});
    if (!m_namespace)
        qWarning("no mount namespace can be made here: the parts that need the units' paths "
                 "are skipped");
    // The groups as this machine's systemd defines them.
    QString groups;
    if (!QStandardPaths::findExecutable("systemd-analyze").isEmpty() &&
        run("systemd-analyze", {"syscall-filter"}, &groups)) {
        m_groups = m_work.filePath("syscall-groups");
        QVERIFY(writeFile(m_groups, groups.toUtf8()));
        QVERIFY(groups.contains("@privileged") && groups.contains("@chown"));
    } else {
        qWarning("systemd-analyze is missing: the units' system-call filters are not applied");
    }
}

bool TestInstalledUnits::install(const QString &root, const QString &deb)
{
    QDir().mkpath(root + "/var/lib/dpkg/updates");
    QDir().mkpath(root + "/var/lib/dpkg/info");
    QDir().mkpath(root + "/etc");
    if (!QFileInfo::exists(root + "/var/lib/dpkg/status") &&
        !writeFile(root + "/var/lib/dpkg/status", QByteArray()))
        return false;
    // Unattended, as apt runs it: an edited conffile stays.
    return run("dpkg",
               {"--root=" + root, "--log=/dev/null", "--force-script-chrootless", "--force-depends",
                "--force-not-root", "--force-confdef", "--force-confold", "--install", deb});
}

QProcessEnvironment TestInstalledUnits::environment(const QString &root) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", root);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANGUAGE", "en");
    // systemctl is a stand-in that records what launchctl asked of it.
    env.insert("PATH", root + "/stub:" + root + kBin + ":/usr/sbin:/usr/bin:/sbin:/bin");
    return env;
}

bool TestInstalledUnits::startUnit(Running &program, const QString &unit, const QString &root,
                                   bool accounts, const QProcessEnvironment &env)
{
    if (!writeFile(root + "/stub/systemctl", "#!/bin/sh\necho \"$*\" >> \"$0.calls\"\n") ||
        ::chmod(QFile::encodeName(root + "/stub/systemctl").constData(), 0755) != 0)
        return false;
    QStringList arguments;
    if (accounts)
        arguments << "--accounts";
    arguments << root + unit << root << m_groups;
    program.process->setProcessEnvironment(env);
    program.process->setStandardOutputFile(root + "/" + QFileInfo(unit).baseName() + ".out");
    program.process->start(UNITSANDBOX_PROGRAM, arguments);
    return program.process->waitForStarted(5000);
}

// Traykeeper under its unit gives its pipes to root:vyxtray, and the tray
// icon of a member of the group connects to them.
void TestInstalledUnits::trayPipesForTheTrayGroup()
{
    // The package's tray group exists only in the root's accounts, which
    // Traykeeper sees in place of the system's within its namespace.
    if (!m_namespace)
        QSKIP("no mount namespace: the tray group of the install root cannot be put in place");
    // Short: the agent's local sockets lie under it.
    QTemporaryDir dir(QStringLiteral("/tmp/vyxu-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    qputenv("VYX_ROOT", QFile::encodeName(root));
    // The member's tray icon walks down to the pipes.
    QCOMPARE(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    QVERIFY(install(root, m_deb));
    const QRegularExpressionMatch group =
        QRegularExpression("^vyxtray:[^:]*:(\\d+):", QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(readFile(root + "/etc/group")));
    QVERIFY2(group.hasMatch(), "the package made no tray group");
    const uint trayGid = group.captured(1).toUInt();

    Running keeper;
    keeper.process->setProcessChannelMode(QProcess::SeparateChannels);
    QVERIFY(startUnit(keeper, kTrayUnit, root, true, environment(root)));
    const QString pipes = root + kProduct + "/tmp/";
    const auto handedOver = [&] {
        for (const char *name : {"Traykeeper.in", "Traykeeper.out"}) {
            struct stat st;
            if (::stat(QFile::encodeName(pipes + name).constData(), &st) != 0 ||
                !S_ISFIFO(st.st_mode) || st.st_uid != 0 || st.st_gid != trayGid ||
                !(st.st_mode & S_IRWXG))
                return false;
        }
        return true;
    };
    const bool timedOut = !QTest::qWaitFor(
        [&] { return handedOver() || keeper.process->state() == QProcess::NotRunning; }, 60000);
    if (timedOut || !handedOver()) {
        // What Traykeeper said and logged, and what became of the pipes.
        QString said = keeper.output();
        for (const QFileInfo &log :
             QDir(root + kProduct + "/LOG").entryInfoList({"QLog_Traykeeper_*"}, QDir::Files))
            said += QString::fromLocal8Bit(readFile(log.filePath()));
        QString listing;
        run("ls", {"-ln", pipes}, &listing);
        QFAIL(qPrintable("the pipes were not given to root:vyxtray (gid " +
                         QString::number(trayGid) + ")\n" + listing + said));
    }

    const QString runtime = root + "/run-member";
    QVERIFY(QDir().mkpath(runtime));
    QCOMPARE(::chown(QFile::encodeName(runtime).constData(), kMemberUid, kMemberUid), 0);
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    Running traylet;
    QProcessEnvironment env = environment(root);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("HOME", runtime);
    traylet.process->setProcessEnvironment(env);
    traylet.process->start("setpriv", {"--reuid=" + QString::number(kMemberUid),
                                       "--regid=" + QString::number(kMemberUid),
                                       "--groups=" + QString::number(trayGid), "--inh-caps=-all",
                                       "--", root + kBin + "/Traylet"});
    QVERIFY(traylet.process->waitForStarted(5000));
    const auto connected = [&] {
        return holdsOpen(traylet.process->processId(), pipes + "Traykeeper.in") &&
               holdsOpen(traylet.process->processId(), pipes + "Traykeeper.out");
    };
    QTRY_VERIFY_WITH_TIMEOUT(connected() || traylet.process->state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(connected(), qPrintable(traylet.output()));
    QVERIFY(keeper.process->state() == QProcess::Running);
}

// An administrator's device file (the simulated UPS's serial port) stays
// through an upgrade; the upgraded agent, under its unit, speaks to the UPS
// and writes a log save, a settings export and a system information save
// into the shared folder.
void TestInstalledUnits::agentAfterUpgradeKeepsTheUpsAndSaves()
{
    // Short: the agent's local sockets lie under it.
    QTemporaryDir dir(QStringLiteral("/tmp/vyxu-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    qputenv("VYX_ROOT", QFile::encodeName(root));
    QVERIFY(install(root, m_deb));
    QVERIFY2(QFileInfo(root + kShared).isDir(), "the package made no shared folder");

    // The UPS on a pseudo-terminal, named in the device file.
    QVERIFY(writeFile(root + "/ups.scn", "model SIMUPS-1000\n"));
    Running ups;
    ups.process->start(UPSSIM_PROGRAM, {"--times", root + "/ups.scn"});
    QVERIFY(ups.process->waitForStarted(5000));
    QVERIFY(ups.process->waitForReadyRead(5000) && ups.process->canReadLine());
    const QByteArray port = ups.process->readLine().trimmed();
    QVERIFY(port.startsWith("/dev/"));
    const QString devices = root + kDeviceFile;
    QVERIFY(writeFile(devices, readFile(devices) + "SERIAL\t" + port + "\n"));

    // The same package as 1.0.1: the upgrade installs the shipped device
    // file again unless dpkg keeps the edited conffile.
    const QString tree = m_work.filePath("repack");
    QDir(tree).removeRecursively();
    QVERIFY(run("dpkg-deb", {"-R", m_deb, tree}));
    QByteArray control = readFile(tree + "/DEBIAN/control");
    control.replace(QByteArray("\nVersion: 1.0\n"), QByteArray("\nVersion: 1.0.1\n"));
    QVERIFY(control.contains("Version: 1.0.1"));
    QVERIFY(writeFile(tree + "/DEBIAN/control", control));
    const QString upgrade = m_work.filePath("vyx_1.0.1.deb");
    QVERIFY(run("dpkg-deb", {"--root-owner-group", "-b", tree, upgrade}));
    QVERIFY(install(root, upgrade));
    QVERIFY2(readFile(devices).contains("SERIAL\t" + port), "the upgrade lost the device file");

    const QString ini = root + kProduct + "/INI/";
    QVERIFY(writeFile(ini + "UPSParam.ini", "[UPS_PARAM]\nVERSION=1.0.0\n"
                                            "PARAM_DATA_COMSEARCH_TYPE=1\nPARAM_SEARCH_COM=COM:" +
                                                port + "\nPARAM_DATA_OBSERVE_TIMER_VALUE=1000\n"));
    // The agent's ports on loopback only, free ones, so that no other agent
    // on this machine holds them.
    QVERIFY(writeFile(ini + "NetworkSettings.ini", "[NETWORK]\nNIC_NAME=lo\n"));
    QVERIFY(writeFile(ini + "SystemInfoNetworkSetting.ini",
                      "[NETWORK_SETTING]\nVERSION=1.0.0\nIS_BROADCAST=0\n"
                      "IS_BLOCK_REMOTE_ACCESS=0\nDATA_UPDATE_TIME=30\nLOGOUT_TIME=30\n"
                      "AGENT_PORT=" +
                          QByteArray::number(ReservedPort::take()) + "\n"));
    QVERIFY(writeFile(ini + "RemoteAgent.ini",
                      "[RemoteAgentSetting]\nCOMMUNICATION_LEVEL=2\n"
                      "BROADCAST_ADDRESS=127.255.255.255\nTCP_PORT=" +
                          QByteArray::number(ReservedPort::take()) +
                          "\nUDP_PORT=" + QByteArray::number(ReservedPort::take()) + "\n"));
    // The system's own description, which a system information save names;
    // dpkg's root has none of its own.
    QVERIFY(writeFile(root + "/etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"));
    QVERIFY(writeFile(root + "/sbin/shutdown", "#!/bin/sh\necho \"$*\" >> \"$0.calls\"\n"));

    Running agent;
    QVERIFY(startUnit(agent, kAgentUnit, root, false, environment(root)));
    // Commands reach the UPS: the agent found it through the kept file.
    QByteArray heard;
    const auto spoken = [&] {
        heard += ups.process->readAllStandardOutput();
        return heard.contains(" COMMAND ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(spoken() || agent.process->state() == QProcess::NotRunning, 60000);
    QVERIFY2(spoken(), qPrintable(agent.output()));

    ConsoleRecordExchange console;
    console.init();
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link));
    QList<ExternalCommunicationDataClass> reply = console.logOnReply(&link);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);
    QString upsId;
    QTRY_VERIFY_WITH_TIMEOUT((reply = console.exchange(&link, "DATA_ID_UPS_LIST"),
                              upsId = reply.value(0)
                                          .commandClassMap()
                                          .value("GET_UPS_LIST")
                                          .listMap.value("ITEM_UPS_LIST")
                                          .value(0)
                                          .value<CommandClass>()
                                          .itemMap.value("STRUCT_UPS_ID")
                                          .toString(),
                              !upsId.isEmpty()),
                             60000);

    if (!m_namespace)
        QSKIP("no mount namespace: the saves under the unit's read-only file system are not "
              "shown");
    const QString shared = root + kShared;
    reply =
        console.exchange(&link, "DATA_ID_EVENTLOG_SAVE", {}, {{"SAVE_EVENTLOG", "en_US"}}, 60000);
    QCOMPARE(reply.value(0).commandClassMap().value("SAVE_EVENTLOG").result.toInt(), 0);
    QCOMPARE(QDir(shared).entryList({"EventLog*.zip"}, QDir::Files).size(), 1);

    reply = console.exchange(&link, "DATA_ID_EXPORT_SYSTEM_INFO", {}, {}, 60000);
    QCOMPARE(reply.value(0).commandClassMap().value("EXPORT_SYSTEM_INFO").result.toInt(), 0);
    QVERIFY(QFileInfo(shared + "/APP_Settings.zip").isFile());

    console.record("DATA_ID_SAVE_SYSTEM_INFO")->commandMap.value("SAVE_SYSTEM_INFO")->argument2 =
        QStringLiteral("en_US");
    reply = console.exchange(&link, "DATA_ID_SAVE_SYSTEM_INFO", {}, {{"SAVE_SYSTEM_INFO", upsId}},
                             60000);
    QCOMPARE(reply.value(0).commandClassMap().value("SAVE_SYSTEM_INFO").result.toInt(), 0);
    QVERIFY(QFileInfo(shared + "/SystemInformation.zip").isFile());
    QVERIFY(agent.process->state() == QProcess::Running);
}

QTEST_GUILESS_MAIN(TestInstalledUnits)
#include "tst_installedunits.moc"
