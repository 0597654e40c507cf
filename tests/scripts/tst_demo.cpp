// scripts/demo as a user runs it, on the built tree, on a busy machine: each
// run must show every step done, each picture taken while the program showed
// what the picture is named for (as the demo read it from the
// program, before and after the grab), and leave no process and no data root
// behind, also when it is interrupted during the power failure.

#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The cores this process may run on (as nproc counts them), not all the
// machine's: a run pinned to two cores gets two burners.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return qMax(1, CPU_COUNT(&set));
    return QThread::idealThreadCount();
}

// Spins one thread per two usable cores, at least one (or
// $VYX_DEMO_TEST_BURNERS), until destroyed. The demo runs beside the rest of
// the suite, which keeps the other cores busy.
class CpuBurners
{
public:
    CpuBurners()
    {
        bool set = false;
        int count = qEnvironmentVariableIntValue("VYX_DEMO_TEST_BURNERS", &set);
        if (!set)
            count = qMax(1, usableCores() / 2);
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] {
                volatile unsigned long spins = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spins = spins + 1;
            });
    }
    ~CpuBurners()
    {
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
    }
    int count() const { return int(threads.size()); }

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
};

// The demo in a process group of its own, as a shell starts a job.
class GroupLeaderProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// A process by its id and start time, so a reused id is not taken for it.
struct Seen
{
    qint64 pid;
    QByteArray started;
};

QByteArray startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold blanks; the start
    // time is field 22 of the line, the 20th after the name.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

bool alive(const Seen &process)
{
    const QByteArray now = startTime(process.pid);
    return !now.isEmpty() && now == process.started;
}

QStringList run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Every process below pid now, one level at a time with pgrep -P.
QList<qint64> descendants(qint64 pid)
{
    QList<qint64> all;
    QStringList level{QString::number(pid)};
    while (!level.isEmpty()) {
        level = run(QStringLiteral("pgrep"), {"-P", level.join(',')});
        for (const QString &child : level)
            all.append(child.toLongLong());
    }
    return all;
}

// Processes whose environment names the data root, wherever they went.
QList<qint64> processesOfRoot(const QString &root)
{
    QList<qint64> found;
    const QByteArray needle = "VYX_ROOT=" + root.toLocal8Bit() + '\0';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (number && environment.open(QIODevice::ReadOnly) &&
            (environment.readAll() + '\0').contains(needle))
            found.append(pid);
    }
    return found;
}

struct DemoRun
{
    QByteArray output;
    int exitCode = -1;
    QString root;
    QString leftovers; // what the run left behind, empty when nothing
};

// Runs the demo; interrupt, when given, is sent once the output shows the
// power failure (to the group for SIGINT, as Ctrl-C does; to the demo
// alone for SIGTERM, as kill does). Programs in toolsFirst stand in for
// those of the system.
DemoRun runDemo(const QString &shots, int interrupt = 0, const QString &toolsFirst = QString())
{
    DemoRun result;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!toolsFirst.isEmpty())
        environment.insert(QStringLiteral("PATH"), toolsFirst + QLatin1Char(':') +
                                                       environment.value(QStringLiteral("PATH")));
    // The demo's own display and its data root under /tmp; the run's
    // programs pick their platform themselves.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("TMPDIR"));
    environment.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(BUILD_DIR));
    environment.insert(QStringLiteral("VYX_DEMO_SHOTS"), shots);
    GroupLeaderProcess demo;
    demo.setProcessEnvironment(environment);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral(DEMO_SCRIPT), {QStringLiteral("--no-build")});
    if (!demo.waitForStarted(10000)) {
        result.leftovers = QStringLiteral("the demo did not start");
        return result;
    }
    const qint64 group = demo.processId();
    QList<Seen> seen;
    QSet<qint64> known;
    bool interrupted = false;
    bool rootSeen = false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (demo.state() != QProcess::NotRunning && elapsed.elapsed() < 300000) {
        demo.waitForReadyRead(250);
        result.output += demo.readAll();
        for (qint64 pid : descendants(group)) {
            const QByteArray started = startTime(pid);
            if (!started.isEmpty() && !known.contains(pid)) {
                known.insert(pid);
                seen.append({pid, started});
            }
        }
        const int rootAt = result.output.indexOf("data root ");
        if (result.root.isEmpty() && rootAt >= 0 && result.output.indexOf('\n', rootAt) > 0) {
            const int end = result.output.indexOf('\n', rootAt);
            result.root = QString::fromLocal8Bit(result.output.mid(rootAt + 10, end - rootAt - 10));
        }
        rootSeen = rootSeen || (!result.root.isEmpty() && QFileInfo(result.root).isDir());
        if (interrupt != 0 && !interrupted && result.output.contains("event 2001")) {
            ::kill(interrupt == SIGINT ? pid_t(-group) : pid_t(group), interrupt);
            interrupted = true;
        }
    }
    if (demo.state() != QProcess::NotRunning) {
        ::kill(pid_t(-group), SIGKILL);
        demo.waitForFinished(5000);
        result.leftovers += QStringLiteral("the demo did not end within 300 s; ");
    }
    result.output += demo.readAll();
    qInfo("the demo ran %.1f s", elapsed.elapsed() / 1000.0);
    result.exitCode = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;

    // A process the demo's last kill reached may still be ending when the demo
    // itself has; it counts only if it has not gone within 10 s.
    waitUntil(
        [&] {
            return run(QStringLiteral("pgrep"), {"-g", QString::number(group)}).isEmpty() &&
                   std::none_of(seen.begin(), seen.end(), alive);
        },
        10000, 100);
    for (const Seen &process : seen) {
        if (alive(process))
            result.leftovers +=
                QStringLiteral("process %1 (%2) still runs; ")
                    .arg(process.pid)
                    .arg(run("ps", {"-o", "args=", "-p", QString::number(process.pid)}).join(' '));
    }
    const QStringList inGroup = run(QStringLiteral("pgrep"), {"-g", QString::number(group)});
    if (!inGroup.isEmpty())
        result.leftovers += QStringLiteral("its process group has %1; ").arg(inGroup.join(' '));
    if (!result.root.isEmpty()) {
        const QList<qint64> ofRoot = processesOfRoot(result.root);
        if (!ofRoot.isEmpty())
            result.leftovers +=
                QStringLiteral("%1 processes work in its data root; ").arg(ofRoot.size());
    }
    if (!result.root.isEmpty() && QFileInfo::exists(result.root))
        result.leftovers += QStringLiteral("its data root %1 is still there; ").arg(result.root);
    if (!rootSeen || seen.size() < 6)
        result.leftovers +=
            QStringLiteral("the run was not watched (%1 processes seen); ").arg(seen.size());
    // What remains is the test's to stop, so the next run starts clean.
    for (const Seen &process : seen)
        if (alive(process))
            ::kill(pid_t(process.pid), SIGKILL);
    return result;
}

// An xdotool that holds the move of the tray's countdown window to its place
// beside the console back for seconds, as a busy machine may: the window
// stays where it opened, over the console's corner, meanwhile.
bool writeLateTrayMove(const QString &dir, int seconds)
{
    QFile tool(dir + QStringLiteral("/xdotool"));
    if (!tool.open(QIODevice::WriteOnly))
        return false;
    tool.write("#!/bin/sh\n"
               "[ \"$1\" = windowmove ] && [ \"$4\" = 1024 ] && [ \"$5\" = 240 ] && sleep " +
               QByteArray::number(seconds) +
               "\n"
               "exec /usr/bin/xdotool \"$@\"\n");
    tool.close();
    return tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The line of the output that reports a picture saved, from "saved as" on;
// empty when there is none.
QString savedLine(const QString &output, const QString &lead)
{
    const QRegularExpression line(QRegularExpression::escape(lead) +
                                  QStringLiteral(" saved as ([^\n]*)"));
    const QRegularExpressionMatch found = line.match(output);
    return found.hasMatch() ? found.captured(1) : QString();
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void completeRunsOnABusyMachine_data();
    void completeRunsOnABusyMachine();
    void interruptedDuringThePowerFailure_data();
    void interruptedDuringThePowerFailure();

private:
    std::unique_ptr<CpuBurners> burners;
};

void TestDemo::initTestCase()
{
    burners = std::make_unique<CpuBurners>();
    qInfo("%d CPU burners running", burners->count());
}

void TestDemo::cleanupTestCase()
{
    burners.reset();
}

void TestDemo::completeRunsOnABusyMachine_data()
{
    QTest::addColumn<int>("run");
    // Seconds the tray's countdown window stays over the console before it
    // is moved aside.
    QTest::addColumn<int>("trayMoveLate");
    QTest::newRow("first") << 1 << 0;
    QTest::newRow("second") << 2 << 0;
    QTest::newRow("third") << 3 << 0;
    QTest::newRow("tray window moved late") << 4 << 5;
}

void TestDemo::completeRunsOnABusyMachine()
{
    QFETCH(int, run);
    QFETCH(int, trayMoveLate);
    const QString shots = QStringLiteral(ARTEFACTS_DIR "/run%1").arg(run);
    QDir(shots).removeRecursively();
    QTemporaryDir tools;
    if (trayMoveLate > 0)
        QVERIFY(tools.isValid() && writeLateTrayMove(tools.path(), trayMoveLate));
    const DemoRun demo = runDemo(shots, 0, trayMoveLate > 0 ? tools.path() : QString());
    const QString output = QString::fromLocal8Bit(demo.output);
    // A failure message is cut at about a kilobyte; the whole output is kept
    // beside the pictures, and printed line by line when the run failed.
    QFile kept(shots + QStringLiteral("/demo-output.txt"));
    if (QDir().mkpath(shots) && kept.open(QIODevice::WriteOnly))
        kept.write(demo.output);
    if (demo.exitCode != 0)
        for (const QString &line : output.split(QLatin1Char('\n')))
            qInfo("demo| %s", qPrintable(line));
    QVERIFY2(demo.leftovers.isEmpty(), qPrintable(demo.leftovers + "\n" + output));
    QVERIFY2(demo.exitCode == 0, qPrintable(output));
    for (const char *line :
         {"MONIVO logged on to the agent as Admin", "console-link client: read the UPS status",
          "console Monivo: logged on; during the power failure: ", "OS shutdown: shutdown -h now",
          "output turned off", "programs that crashed: none"})
        QVERIFY2(output.contains(QLatin1String(line)), line);

    // What each window showed when its picture was taken, as the demo read
    // it from the program: the picture's own file, then what showed.
    const QString date = QStringLiteral("\\d{4}-\\d\\d-\\d\\d (\\d\\d:\\d\\d:\\d\\d)");
    const QString counting = QStringLiteral(
        "the tray's window \"Power failure\" counts down: \"Battery Level : \\d+ %; Remaining "
        "Operable Time : \\d+ Seconds; \\d+ second until Shutdown Start\"");
    struct Picture
    {
        const char *lead;
        const char *file;
        QString shows;
    };
    const Picture pictures[] = {
        {"MONIVO shutdown parameter page", "console-shutdownparam.png",
         QStringLiteral("the page \"Shutdown Parameter Setting\" with \"\\d+ \\d+ \\d+ \\d+\" in "
                        "its first fields")},
        {"MONIVO event log page", "console-eventlog.png",
         QStringLiteral("the page \"Event Log\" lists \"") + date +
             QStringLiteral(" Power Failure\\[")},
        {"MONIVO console", "console-powerfail.png",
         QStringLiteral("the page \"Top\" with the UPS \"Backing up\", an input of 0 V and \"") +
             date + QStringLiteral(" Power Failure\\[[^\"]*\" in its event box, beside ") +
             counting},
        {"TRAY   countdown window", "tray-countdown.png", counting}};
    // The run's own power failure, by the time the agent logged it.
    const QRegularExpressionMatch failure =
        QRegularExpression(QStringLiteral("  (\\d\\d:\\d\\d:\\d\\d)\\.\\d{3}  event 2001 "))
            .match(output);
    QVERIFY2(failure.hasMatch(), qPrintable(output));
    const int shutdownAt = output.indexOf(QLatin1String("event 3002"));
    QVERIFY2(shutdownAt > 0, qPrintable(output));
    for (const Picture &picture : pictures) {
        const QString saved = savedLine(output, QLatin1String(picture.lead));
        const QString file = shots + QLatin1Char('/') + QLatin1String(picture.file);
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(file) +
                               QStringLiteral(": ") + picture.shows)
                .match(saved);
        QVERIFY2(shown.hasMatch(),
                 qPrintable(QLatin1String(picture.lead) + ": " + saved + "\n" + output));
        if (shown.lastCapturedIndex() >= 1)
            QCOMPARE(shown.captured(1), failure.captured(1));
        // Taken before the shutdown sequence ended the console's session.
        QVERIFY2(output.indexOf(picture.lead + QStringLiteral(" saved as")) < shutdownAt,
                 picture.lead);
        QVERIFY2(QFileInfo(file).size() > 0, picture.file);
    }
    // The console's own window for its pages, the display with the console
    // beside the countdown, and the tray's window alone.
    for (const char *name : {"console-shutdownparam.png", "console-eventlog.png"}) {
        const QImage shot(shots + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(shot.width() == 1008 && shot.height() == 730, name);
    }
    const QImage display(shots + QStringLiteral("/console-powerfail.png"));
    QVERIFY(display.width() >= 1500 && display.height() >= 730);
    const QImage tray(shots + QStringLiteral("/tray-countdown.png"));
    QVERIFY(!tray.isNull() && tray.width() < 1008 && tray.height() < 730);

    // The power failure follows the logon and the shutdown parameters, the
    // event log follows the failure, and every line has its own time.
    QVERIFY(output.indexOf("MONIVO logged on") < output.indexOf("UPS    MAINS OFF"));
    QVERIFY(output.indexOf("MONIVO shutdown parameter page saved") <
            output.indexOf("UPS    MAINS OFF"));
    QVERIFY(output.indexOf("event 2001") < output.indexOf("MONIVO event log page saved"));
    QVERIFY(!output.contains("not saved") && !output.contains("not shown"));
}

void TestDemo::interruptedDuringThePowerFailure_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130;
    QTest::newRow("kill") << int(SIGTERM) << 143;
}

void TestDemo::interruptedDuringThePowerFailure()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    const DemoRun demo = runDemo(QStringLiteral(ARTEFACTS_DIR "/interrupted"), signal);
    const QString output = QString::fromLocal8Bit(demo.output);
    QVERIFY2(demo.leftovers.isEmpty(), qPrintable(demo.leftovers + "\n" + output));
    QVERIFY2(output.contains("event 2001") && !output.contains("Summary"), qPrintable(output));
    // Its display goes with the rest: no program may crash on the way out.
    QVERIFY2(!output.contains(QLatin1String("ended by signal")), qPrintable(output));
    QCOMPARE(demo.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
