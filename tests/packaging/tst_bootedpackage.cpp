// The Debian package on a minimal Debian 12 booted with systemd-nspawn, as an
// administrator installs it: apt brings only the declared dependencies, both
// units are started by systemd, a tray group member's Traylet connects, the
// console's saves and the settings archive answer 0, the jobs and helpers run
// at their lower priority under the unit, an upgrade keeps an edited
// conffile and restarts both units cleanly, a mains failure runs to the
// container's own power-off, and purging removes the package. The root is
// made once and kept in the build folder.

#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "FifoFrame.h"
#include "MachineCgroup.h"
#include "PackageTestFiles.h"
#include "RecordMetaTypes.h"
#include "TraykeeperFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace PackageTest;

namespace {

const char kAgentUnit[] = "local.vyx.Sentrel.service";
const char kTrayUnit[] = "Traykeeper.service";
const char kNicenessFile[] = "/var/lib/KAVEX/VYX/1.0/zip-niceness";

// systemd-nspawn, told to shut its machine down when this test ends in any
// way, a kill by ctest's timeout included; in the machine's own control
// group, as other tests' machines may run beside it.
class MachineProcess : public QProcess
{
public:
    MachineCgroup cgroup;

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        cgroup.enter();
    }
};

// A run's root: the cached 427 MB, then the package with its dependencies
// and the agent's logs; the limit leaves them room, the memory asked for
// leaves the rest of the computer some.
const char kMemoryRootOptions[] = "mode=0755,size=2g";
const qint64 kMemoryRootNeedsKb = 3 * 1024 * 1024;

qint64 availableMemoryKb()
{
    const QByteArray meminfo = readFile("/proc/meminfo");
    const QRegularExpressionMatch match =
        QRegularExpression("MemAvailable:\\s+(\\d+) kB").match(QString::fromLatin1(meminfo));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// The run's root on a tmpfs when the computer has the memory for it: apt's
// unpacking and the agent's writes then wait on no disk that other work
// keeps busy. Elsewhere the root stays on the disk, only slower.
bool mountMemoryRoot(const QString &dir)
{
    if (availableMemoryKb() < kMemoryRootNeedsKb)
        return false;
    return ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   kMemoryRootOptions) == 0;
}

// A run's root and, when it was in memory, its mount; a lazy unmount, as a
// killed machine's last processes may still hold it.
void removeRoot(const QString &dir)
{
    ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
    run("rm", {"-rf", dir}, nullptr, 300000);
}

QString firstMissing(const QStringList &programs)
{
    for (const QString &program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return QString();
}

} // namespace

class TestBootedPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsWithItsDependenciesAndStartsBothUnits();
    void trayGroupMemberConnects();
    void consoleSavesAndSettingsAnswerZero();
    void jobsAndHelpersRunAtLowerPriority();
    void upgradeKeepsTheEditedConffileAndRestartsBoth();
    void mainsFailureShutsTheSystemDown();
    void purgeRemovesThePackage();
    void cleanupTestCase();

private:
    // The machine's name and its control groups': unique on this computer
    // while the test runs.
    static QString machineName() { return QStringLiteral("vyxb%1").arg(::getpid()); }
    bool boot();
    bool powerOff();
    // Runs a shell script inside the booted system; true on status 0.
    bool inside(const QString &script, QString *output = nullptr, int timeoutMs = 300000);
    // Starts a long-running script inside; its output is the process's.
    bool startInside(QProcess &process, const QString &script);
    // Runs the script inside until it succeeds or the time is up.
    bool untilInside(const QString &script, int timeoutMs, QString *output = nullptr);
    QString mainPid(const QString &unit);
    QString log() const;

    QString m_root;
    QString m_deb;
    QString m_upgrade;
    QString m_port;
    QTemporaryDir m_link{QStringLiteral("/tmp/vyxb-XXXXXX")};
    MachineProcess m_machine;
    qint64 m_leader = 0;
    QProcess m_ups;
    QByteArray m_upsHeard;
    QString m_agentBefore;
    QString m_trayBefore;
};

void TestBootedPackage::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: debootstrap, systemd-nspawn and the booted system's own root");
    const QString missing = firstMissing({"debootstrap", "systemd-nspawn", "nsenter", "chroot"});
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + " is not installed (scripts/deps installs debootstrap and "
                                   "systemd-container): the booted package test is skipped"));
    const QStringList debs = QDir(PACKAGE_DIR).entryList({"vyx_*.deb"}, QDir::Files);
    QVERIFY2(debs.size() == 1, "no package: the debpackage_build test makes it");
    m_deb = QDir(PACKAGE_DIR).filePath(debs.first());
    registerRecordMetaTypes();
    QVERIFY(m_link.isValid());

    // The cached root, its package lists brought up to date.
    QProcess prepare;
    prepare.setProcessChannelMode(QProcess::MergedChannels);
    prepare.start("sh", {DEBIAN_ROOT_SCRIPT, DEBIAN_ROOT_CACHE});
    QVERIFY(prepare.waitForFinished(1800000));
    const QString said = QString::fromLocal8Bit(prepare.readAll()).trimmed();
    if (prepare.exitCode() == 77)
        QSKIP(qPrintable("no Debian 12 root: " + said));
    QVERIFY2(prepare.exitCode() == 0, qPrintable(said));
    const QString base = said.split('\n').last();

    // The package's dependencies fetched into the cached root, where they
    // stay for the next run; a failure here is the package's.
    QVERIFY(QFile::copy(m_deb, base + "/root/vyx.deb") ||
            (QFile::remove(base + "/root/vyx.deb") && QFile::copy(m_deb, base + "/root/vyx.deb")));
    QVERIFY(run("chroot",
                {base, "apt-get", "-q", "install", "--download-only", "-y",
                 "--no-install-recommends", "/root/vyx.deb"},
                nullptr, 900000));

    // The same package as 1.0.1, for the upgrade.
    const QString tree = m_link.filePath("repack");
    QVERIFY(run("dpkg-deb", {"-R", m_deb, tree}));
    QByteArray control = readFile(tree + "/DEBIAN/control");
    control.replace(QByteArray("\nVersion: 1.0\n"), QByteArray("\nVersion: 1.0.1\n"));
    QVERIFY(control.contains("Version: 1.0.1"));
    QVERIFY(writeFile(tree + "/DEBIAN/control", control));
    m_upgrade = m_link.filePath("vyx_1.0.1.deb");
    QVERIFY(run("dpkg-deb", {"--root-owner-group", "-b", tree, m_upgrade}));

    // This run's own copy; its short name keeps the agent's socket paths
    // within their limit.
    m_root = QStringLiteral(DEBIAN_ROOT_CACHE "/run-%1").arg(::getpid());
    MachineCgroup::removeStale(QStringLiteral("vyxb"));
    // Copies of runs that were killed before their end, whose test is gone.
    for (const QFileInfo &left :
         QDir(DEBIAN_ROOT_CACHE).entryInfoList({"run-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString pid = left.fileName().mid(4);
        if (!QFileInfo::exists("/proc/" + pid))
            removeRoot(left.filePath());
    }
    removeRoot(m_root);
    QVERIFY(QDir().mkpath(m_root));
    if (!mountMemoryRoot(m_root))
        qInfo().noquote() << "the machine's root is on the disk: no tmpfs of" << kMemoryRootOptions
                          << "here";
    QVERIFY(run("cp", {"-a", "--reflink=auto", base + "/.", m_root}, nullptr, 300000));
    QVERIFY(QFile::link(m_root, m_link.filePath("r")));
    qputenv("VYX_ROOT", QFile::encodeName(m_link.filePath("r")));
    // dpkg syncs every file it unpacks; on a disk shared with other work
    // that made the install take minutes. This machine is thrown away at the
    // end, so its installs need not survive a crash of the computer.
    QVERIFY(writeFile(m_root + "/etc/dpkg/dpkg.cfg.d/unsafe-io", "force-unsafe-io\n"));
    QVERIFY(QFile::copy(m_upgrade, m_root + "/root/vyx_1.0.1.deb"));
    QVERIFY(QFile::copy(UPSSIM_PROGRAM, m_root + "/usr/local/bin/upssim"));
    QVERIFY(QFile::setPermissions(m_root + "/usr/local/bin/upssim",
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther));
    // zip as the agent runs it, saying its own niceness and its parent's
    // threads' before it packs.
    QVERIFY(writeFile(m_root + "/usr/local/bin/zip-niceness",
                      QByteArray("#!/bin/sh\n{ echo \"zip $(sed 's/.*) //' /proc/$$/stat | "
                                 "cut -d' ' -f17)\"\n  echo \"threads $(sed 's/.*) //' "
                                 "/proc/$PPID/task/*/stat | cut -d' ' -f17 | tr '\\n' ' ')\"\n"
                                 "} >> ") +
                          kNicenessFile + "\nexec /usr/bin/zip \"$@\"\n",
                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // A machine that cannot boot here is this machine's limit, not the
    // package's: nothing of it is installed yet.
    if (!boot())
        QSKIP("systemd-nspawn cannot boot the Debian 12 root here (see the warnings above)");
}

bool TestBootedPackage::boot()
{
    if (m_machine.state() != QProcess::NotRunning)
        return false;
    m_leader = 0;
    // The groups of this run's earlier machine, if any, are empty now.
    m_machine.cgroup.remove();
    if (!m_machine.cgroup.create(machineName())) {
        qWarning().noquote() << m_machine.cgroup.why();
        return false;
    }
    m_machine.setProcessChannelMode(QProcess::MergedChannels);
    m_machine.setStandardOutputFile(m_root + ".console", QIODevice::Append);
    // No machine manager and no network: the machine is a child of this
    // test, with loopback only.
    m_machine.start("systemd-nspawn", {"-q", "-D", m_root, "-M", machineName(), "--register=no",
                                       "--keep-unit", "--boot", "--private-network"});
    if (!m_machine.waitForStarted(10000))
        return false;
    // Its init, in the machine's namespaces: nspawn's child once it runs
    // systemd (before, it is nspawn's own helper).
    const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(m_machine.processId());
    if (!QTest::qWaitFor(
            [&] {
                m_leader = readFile(children).trimmed().split(' ').value(0).toLongLong();
                if (m_leader > 0 &&
                    readFile(QStringLiteral("/proc/%1/comm").arg(m_leader)).trimmed() != "systemd")
                    m_leader = 0;
                return m_leader > 0 || m_machine.state() == QProcess::NotRunning;
            },
            30000) ||
        m_leader <= 0) {
        qWarning().noquote() << "the machine did not start:" << readFile(m_root + ".console");
        return false;
    }
    // systemd's own socket first: before it, systemctl cannot wait.
    QString state;
    if (!untilInside("test -S /run/systemd/private", 60000)) {
        qWarning().noquote() << "systemd did not start:" << readFile(m_root + ".console");
        return false;
    }
    inside("systemctl is-system-running --wait", &state, 180000);
    if (!state.contains("running") && !state.contains("degraded")) {
        qWarning().noquote() << "the machine did not boot:" << state
                             << readFile(m_root + ".console").right(4000);
        return false;
    }
    return true;
}

bool TestBootedPackage::powerOff()
{
    if (m_machine.state() == QProcess::NotRunning)
        return true;
    inside("systemctl poweroff", nullptr, 30000);
    if (m_machine.waitForFinished(120000))
        return true;
    // nspawn shuts its machine down on SIGTERM; killed, it would leave the
    // machine's init behind, whose end takes the whole machine with it.
    m_machine.terminate();
    if (!m_machine.waitForFinished(60000)) {
        m_machine.kill();
        m_machine.waitForFinished(10000);
    }
    if (m_leader > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(m_leader)))
        ::kill(pid_t(m_leader), SIGKILL);
    return false;
}

bool TestBootedPackage::inside(const QString &script, QString *output, int timeoutMs)
{
    if (m_leader <= 0)
        return false;
    return run("nsenter",
               {"-t", QString::number(m_leader), "-m", "-u", "-i", "-n", "-p", "--", "env", "-i",
                "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8",
                "DEBIAN_FRONTEND=noninteractive", "SYSTEMD_PAGER=", "/bin/sh", "-c", script},
               output, timeoutMs);
}

bool TestBootedPackage::startInside(QProcess &process, const QString &script)
{
    process.start("nsenter",
                  {"-t", QString::number(m_leader), "-m", "-u", "-i", "-n", "-p", "--", "env", "-i",
                   "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8", "/bin/sh", "-c", script});
    return process.waitForStarted(10000);
}

bool TestBootedPackage::untilInside(const QString &script, int timeoutMs, QString *output)
{
    QString said;
    const bool done = QTest::qWaitFor(
        [&] {
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            check.start("nsenter", {"-t", QString::number(m_leader), "-m", "-u", "-i", "-n", "-p",
                                    "--", "env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                    "SYSTEMD_PAGER=", "/bin/sh", "-c", script});
            if (!check.waitForFinished(60000))
                return false;
            said = QString::fromLocal8Bit(check.readAll());
            return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
        },
        timeoutMs);
    if (output)
        *output = said;
    return done;
}

QString TestBootedPackage::mainPid(const QString &unit)
{
    QString pid;
    inside("systemctl show -P MainPID " + unit, &pid);
    return pid.trimmed();
}

// The units' journal and the programs' own logs, for a failure's message.
QString TestBootedPackage::log() const
{
    QString text;
    QProcess journal;
    journal.setProcessChannelMode(QProcess::MergedChannels);
    journal.start("nsenter", {"-t", QString::number(m_leader), "-m", "-p", "--", "journalctl", "-b",
                              "--no-pager", "-n", "60", "-u", kAgentUnit, "-u", kTrayUnit});
    if (journal.waitForFinished(30000))
        text += QString::fromLocal8Bit(journal.readAll());
    for (const QFileInfo &file :
         QDir(m_root + kProduct + "/LOG").entryInfoList({"QLog_*"}, QDir::Files))
        text +=
            file.fileName() + ":\n" + QString::fromLocal8Bit(readFile(file.filePath()).right(3000));
    return text;
}

// apt installs the package and only what it declares; its postinst has
// systemd start both units; the tray bridge sees the agent running.
void TestBootedPackage::installsWithItsDependenciesAndStartsBothUnits()
{
    QString said;
    const bool installed =
        inside("apt-get -q install -y --no-install-recommends /root/vyx.deb 2>&1", &said);
    QVERIFY2(installed, qPrintable(said.right(4000)));
    QVERIFY2(!said.contains("Could not execute systemctl"), qPrintable(said.right(4000)));
    QVERIFY2(untilInside(QStringLiteral("systemctl is-active %1 %2").arg(kAgentUnit, kTrayUnit),
                         60000, &said),
             qPrintable(said + log()));

    // The tray's question of the agent's state, through the bridge's pipes:
    // running (job state 1), which the bridge knows from pgrep.
    RawTrayPeer peer;
    QVERIFY2(peer.connect(30000), qPrintable(log()));
    // The bridge's other reports come in between: the answer is looked for
    // among all frames that arrived.
    const auto answered = [&] {
        if (!peer.send(frame(4, 0, 0)))
            return false;
        const QByteArray got = peer.readFor(2500);
        for (int at = 0; at + 16 <= got.size(); at += 16) {
            if (got.mid(at, 16) == frame(4, 1, 1))
                return true;
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(answered, 30000), qPrintable("the tray bridge does not see the agent "
                                                          "running\n" +
                                                          log()));
    m_agentBefore = mainPid(kAgentUnit);
    m_trayBefore = mainPid(kTrayUnit);
}

// A desktop user of the tray group: the pipes are the group's, and the
// user's Traylet holds both open.
void TestBootedPackage::trayGroupMemberConnects()
{
    QVERIFY(inside("useradd -m -G vyxtray member && install -d -o member -m 0700 /run/member"));
    QProcess traylet;
    traylet.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(startInside(traylet, "echo $$ > /run/traylet.pid; exec setpriv --reuid=member "
                                 "--regid=member --init-groups --inh-caps=-all -- env "
                                 "HOME=/home/member XDG_RUNTIME_DIR=/run/member "
                                 "QT_QPA_PLATFORM=offscreen /usr/lib/KAVEX/VYX/1.0/Traylet"));
    QString fds;
    const bool connected =
        untilInside("ls -l /proc/$(cat /run/traylet.pid)/fd | grep -q 'tmp/Traykeeper.in$' && "
                    "ls -l /proc/$(cat /run/traylet.pid)/fd | grep -q 'tmp/Traykeeper.out$'",
                    60000, &fds);
    inside("kill $(cat /run/traylet.pid)");
    traylet.waitForFinished(30000);
    QVERIFY2(connected, qPrintable(fds + traylet.readAll() + log()));
    QVERIFY(inside(QStringLiteral("stat -c '%U:%G' %1/tmp/Traykeeper.in | grep -qx root:vyxtray")
                       .arg(kProduct)));
}

// The console over the agent's local socket: a log save, a settings export
// and import, and a system information save of the UPS the agent found
// through the edited device file.
void TestBootedPackage::consoleSavesAndSettingsAnswerZero()
{
    QVERIFY(writeFile(m_root + "/root/ups.scn", "model SIMUPS-1000\nminute 20\n"));
    m_ups.setProcessChannelMode(QProcess::SeparateChannels);
    // A service of the machine's own, so that its shutdown ends it.
    QVERIFY(startInside(m_ups, "exec systemd-run -P -q --unit=vyx-upssim /usr/local/bin/upssim "
                               "--times --stdin /root/ups.scn"));
    QVERIFY(m_ups.waitForReadyRead(30000) && m_ups.canReadLine());
    m_port = QString::fromUtf8(m_ups.readLine().trimmed());
    QVERIFY2(m_port.startsWith("/dev/pts/"), qPrintable(m_port));

    const QString devices = m_root + kDeviceFile;
    QVERIFY(writeFile(devices, readFile(devices) + "SERIAL\t" + m_port.toUtf8() + "\n"));
    const QString ini = m_root + kProduct + "/INI/";
    QVERIFY(writeFile(ini + "UPSParam.ini", "[UPS_PARAM]\nVERSION=1.0.0\n"
                                            "PARAM_DATA_COMSEARCH_TYPE=1\nPARAM_SEARCH_COM=COM:" +
                                                m_port.toUtf8() +
                                                "\nPARAM_DATA_OBSERVE_TIMER_VALUE=1000\n"));
    // A short countdown for the mains failure later; the UPS stops its
    // output a while after the OS has gone.
    QVERIFY(writeFile(ini + "ShutdownOSParam.ini",
                      "[SHUTDOWN_OS_PARAM]\nVERSION=1.0.0\nWAIT_TIME=5\nSHUTDOWN_DELAY_TIME=1\n"
                      "WAIT_EXTERNAL_CMD_TIME=1\nSHUTDOWN_EXE_TIME=10\n"));
    QVERIFY(
        writeFile(ini + "ShutdownUPSParam.ini",
                  "[SHUTDOWN_UPS_PARAM]\nVERSION=1.0.0\nUPS_AUTO_STOP=1\n"
                  "CONCENT_A_OTHER_TIME=14\nCONCENT_B_OTHER_TIME=14\nCONCENT_C_OTHER_TIME=14\n"));
    QVERIFY(writeFile(ini + "OutputLogController.ini",
                      "[OUTLOG_PARAM]\nZIP_PROGRAM=/usr/local/bin/zip-niceness\n"));
    QVERIFY(inside(QStringLiteral("systemctl restart %1").arg(kAgentUnit)));
    const auto spoken = [&] {
        m_upsHeard += m_ups.readAllStandardOutput();
        return m_upsHeard.contains(" COMMAND ");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(spoken(), qPrintable(log()), 60000);

    ConsoleRecordExchange console;
    console.init();
    QLocalSocket link;
    QVERIFY2(ConsoleRecordExchange::connectLink(&link), qPrintable(log()));
    QList<ExternalCommunicationDataClass> reply = console.logOnReply(&link);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);
    QString upsId;
    QVERIFY(QTest::qWaitFor(
        [&] {
            reply = console.exchange(&link, "DATA_ID_UPS_LIST");
            upsId = reply.value(0)
                        .commandClassMap()
                        .value("GET_UPS_LIST")
                        .listMap.value("ITEM_UPS_LIST")
                        .value(0)
                        .value<CommandClass>()
                        .itemMap.value("STRUCT_UPS_ID")
                        .toString();
            return !upsId.isEmpty();
        },
        60000));

    const QString shared = m_root + kShared;
    reply =
        console.exchange(&link, "DATA_ID_EVENTLOG_SAVE", {}, {{"SAVE_EVENTLOG", "en_US"}}, 60000);
    QVERIFY2(reply.value(0).commandClassMap().value("SAVE_EVENTLOG").result.toInt() == 0,
             qPrintable(log()));
    QCOMPARE(QDir(shared).entryList({"EventLog*.zip"}, QDir::Files).size(), 1);

    reply = console.exchange(&link, "DATA_ID_EXPORT_SYSTEM_INFO", {}, {}, 60000);
    QVERIFY2(reply.value(0).commandClassMap().value("EXPORT_SYSTEM_INFO").result.toInt() == 0,
             qPrintable(log()));
    QVERIFY(QFileInfo(shared + "/APP_Settings.zip").isFile());
    reply = console.exchange(&link, "DATA_ID_IMPORT_SYSTEM_INFO", {}, {}, 60000);
    QVERIFY2(reply.value(0).commandClassMap().value("IMPORT_SYSTEM_INFO").result.toInt() == 0,
             qPrintable(log()));

    console.record("DATA_ID_SAVE_SYSTEM_INFO")->commandMap.value("SAVE_SYSTEM_INFO")->argument2 =
        QStringLiteral("en_US");
    reply = console.exchange(&link, "DATA_ID_SAVE_SYSTEM_INFO", {}, {{"SAVE_SYSTEM_INFO", upsId}},
                             60000);
    QVERIFY2(reply.value(0).commandClassMap().value("SAVE_SYSTEM_INFO").result.toInt() == 0,
             qPrintable(log()));
    QVERIFY(QFileInfo(shared + "/SystemInformation.zip").isFile());
}

// zip, run by the saves above, and the job thread that ran it, as the
// stand-in zip saw them under the agent's unit.
void TestBootedPackage::jobsAndHelpersRunAtLowerPriority()
{
    const QString record = QString::fromUtf8(readFile(m_root + kNicenessFile));
    QVERIFY2(record.contains("zip "), "the agent ran no zip");
    const QRegularExpression zipLine("^zip (-?\\d+)$", QRegularExpression::MultilineOption);
    const QRegularExpression threadsLine("^threads (.*)$", QRegularExpression::MultilineOption);
    auto zips = zipLine.globalMatch(record);
    auto threads = threadsLine.globalMatch(record);
    while (zips.hasNext() && threads.hasNext()) {
        // The job thread lowered itself by 10; zip a further 10, to the
        // lowest there is.
        QCOMPARE(zips.next().captured(1).toInt(), 19);
        QVERIFY2(threads.next().captured(1).split(' ', Qt::SkipEmptyParts).contains("10"),
                 qPrintable(record));
    }
}

// dpkg -i of a newer version: the edited device file stays, and postinst's
// restart of both units is not undone by the tray bridge's own stop and
// start of the agent.
void TestBootedPackage::upgradeKeepsTheEditedConffileAndRestartsBoth()
{
    QString said;
    QVERIFY2(inside("dpkg -i /root/vyx_1.0.1.deb 2>&1", &said), qPrintable(said));
    QVERIFY2(!said.contains("Could not execute systemctl"), qPrintable(said));
    QVERIFY2(readFile(m_root + kDeviceFile).contains("SERIAL\t" + m_port.toUtf8()),
             "the upgrade lost the device file");
    QVERIFY2(untilInside(QStringLiteral("systemctl is-active %1 %2").arg(kAgentUnit, kTrayUnit),
                         60000, &said),
             qPrintable(said + log()));
    QVERIFY(mainPid(kAgentUnit) != m_agentBefore);
    QVERIFY(mainPid(kTrayUnit) != m_trayBefore);
    QString journal;
    QVERIFY(
        inside(QStringLiteral("journalctl -b --no-pager -u %1 -u %2").arg(kAgentUnit, kTrayUnit),
               &journal));
    QVERIFY2(!journal.contains("remains running after unit stopped") &&
                 !journal.contains("left-over process"),
             qPrintable(journal.right(4000)));
    // The upgraded agent watches the UPS again.
    m_upsHeard.clear();
    const auto spoken = [&] {
        m_upsHeard += m_ups.readAllStandardOutput();
        return m_upsHeard.contains(" COMMAND ");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(spoken(), qPrintable(log()), 60000);
}

// Mains fail: after the countdown the agent orders the UPS's output off and
// shuts the system down, which ends the machine.
void TestBootedPackage::mainsFailureShutsTheSystemDown()
{
    QVERIFY(m_ups.write("at 0 mains off\n") > 0);
    QVERIFY(m_ups.waitForBytesWritten(10000));
    if (!m_machine.waitForFinished(180000)) {
        m_upsHeard += m_ups.readAllStandardOutput();
        QString journal;
        inside("journalctl -b --no-pager -n 40", &journal);
        QFAIL(qPrintable("the system was not shut down\n" + journal + m_upsHeard.right(2000) +
                         readFile(m_root + kProduct + "/LOG/eventlog" +
                                  QDate::currentDate().toString("MMdd").toUtf8() + ".txt")
                             .right(3000)));
    }
    QCOMPARE(m_machine.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_machine.exitCode(), 0);
    // The simulator ended with the machine; everything it said is read.
    QVERIFY(m_ups.waitForFinished(30000));
    m_upsHeard += m_ups.readAllStandardOutput();
    QVERIFY2(m_upsHeard.contains(" MAINS OFF") && m_upsHeard.contains(" ORDER S"),
             m_upsHeard.right(3000).constData());
    QString events;
    for (const QFileInfo &file :
         QDir(m_root + kProduct + "/LOG").entryInfoList({"eventlog*.txt"}, QDir::Files))
        events += QString::fromUtf8(readFile(file.filePath()));
    QVERIFY2(events.contains(",2001,"), qPrintable(events.right(3000)));
}

// Booted again, both units come up by themselves; purging removes the
// package, its units and its folders.
void TestBootedPackage::purgeRemovesThePackage()
{
    QVERIFY(boot());
    QString said;
    QVERIFY2(untilInside(QStringLiteral("systemctl is-active %1 %2").arg(kAgentUnit, kTrayUnit),
                         60000, &said),
             qPrintable(said + log()));
    QString purged;
    QVERIFY2(inside("apt-get -q purge -y vyx 2>&1", &purged), qPrintable(purged));
    for (const char *unit : {kAgentUnit, kTrayUnit})
        QVERIFY2(!inside(QStringLiteral("systemctl cat %1 2>&1").arg(unit)), unit);
    QVERIFY(!QFileInfo::exists(m_root + "/Users/Shared/KAVEX"));
    // Only the agent network's authority may stay, and purge says so.
    QStringList left;
    QDirIterator it(m_root + "/var/lib/KAVEX", QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QFileInfo(it.next()).fileName();
    for (const QString &name : left)
        QVERIFY2(name.startsWith("RemoteAgentCA."), qPrintable(left.join(' ')));
    if (!left.isEmpty())
        QVERIFY2(purged.contains("authority is kept"), qPrintable(purged));
    QVERIFY(powerOff());
}

void TestBootedPackage::cleanupTestCase()
{
    if (m_ups.state() != QProcess::NotRunning) {
        m_ups.closeWriteChannel();
        m_ups.kill();
        m_ups.waitForFinished(10000);
    }
    powerOff();
    m_machine.cgroup.remove();
    if (!m_root.isEmpty()) {
        removeRoot(m_root);
        QFile::remove(m_root + ".console");
    }
}

QTEST_GUILESS_MAIN(TestBootedPackage)
#include "tst_bootedpackage.moc"
