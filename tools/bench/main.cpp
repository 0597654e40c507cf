// vyxbench: the figures that matter for the agent, measured on the real
// programs in a private data root with the UPS simulator on a pseudo-terminal.
//
//  - idle monitoring: the agent's CPU time and resident memory over a minute
//    in which it only watches a UPS on mains power;
//  - reaction: the time from the simulator's mains failure to the power
//    failure entry (2001) in the event log, over a few failures.
//
// The agent runs with its default settings, apart from the port to search.
// Prints the figures and exits; nothing is asserted.

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kIdleSeconds = 60;
constexpr int kFailures = 3;
// Scenario times, in seconds from the simulator's start: the idle minute fits
// before the first failure once the agent has connected.
constexpr int kFirstFailure = 85;
constexpr int kFailureLength = 10;
constexpr int kFailureGap = 20;

QTextStream out(stdout);

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

bool copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && writeFile(to, source.readAll());
}

struct Usage
{
    double cpuSeconds = 0;
    double rssMiB = 0;
    double peakMiB = 0;
    bool valid = false;
};

Usage usageOf(qint64 pid)
{
    Usage usage;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
        return usage;
    // The fields after the command name, which may itself hold blanks.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return usage;
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    usage.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / ticks;
    for (const QByteArray &entry : status.readAll().split('\n')) {
        const QList<QByteArray> parts = entry.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "VmRSS:")
            usage.rssMiB = parts[1].toDouble() / 1024.0;
        else if (parts[0] == "VmHWM:")
            usage.peakMiB = parts[1].toDouble() / 1024.0;
    }
    usage.valid = true;
    return usage;
}

class Bench
{
public:
    Bench() : dir("/tmp/vyxbenchXXXXXX"), firstDay(QDate::currentDate()) {}
    ~Bench();
    int run();

private:
    bool prepare(const QString &port);
    bool startSimulator();
    void readSimulator();
    // Times (ms since the epoch) of the event log entries with the id.
    std::vector<qint64> eventTimes(int id) const;
    bool waitFor(const std::function<bool()> &done, int timeoutMs);

    QTemporaryDir dir;
    QDate firstDay;
    QProcess simulator;
    QProcess agent;
    QByteArray pending;
    QString port;
    std::vector<qint64> mainsOff;
};

Bench::~Bench()
{
    for (QProcess *process : {&agent, &simulator}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool Bench::startSimulator()
{
    QByteArray scenario = "model SIMUPS-1000\ndrain 0.1\n";
    for (int i = 0; i < kFailures; ++i) {
        const int off = kFirstFailure + i * kFailureGap;
        scenario += "at " + QByteArray::number(off) + " mains off\n";
        scenario += "at " + QByteArray::number(off + kFailureLength) + " mains on\n";
    }
    const QString path = dir.path() + "/bench.scn";
    if (!writeFile(path, scenario))
        return false;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(UPSSIM_PROGRAM, QStringList{path});
    if (!simulator.waitForStarted(5000))
        return false;
    while (port.isEmpty() && simulator.waitForReadyRead(5000))
        readSimulator();
    return !port.isEmpty();
}

void Bench::readSimulator()
{
    pending += simulator.readAllStandardOutput();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending.left(end));
        pending.remove(0, end + 1);
        if (port.isEmpty())
            port = line;
        else if (line == "MAINS OFF")
            mainsOff.push_back(now);
    }
}

bool Bench::prepare(const QString &slave)
{
    const QString programs = dir.path() + "/usr/local/bin/KAVEX/VYX/1.0/";
    const QString ini = dir.path() + "/var/lib/KAVEX/VYX/1.0/INI/";
    return copyFile(UPSLIB_DATA_DIR "/KavexUPSModels.conf", programs + "KavexUPSModels.conf") &&
           copyFile(UPSLIB_DATA_DIR "/KavexUPSRanges.conf", programs + "KavexUPSRanges.conf") &&
           writeFile(programs + "KavexUPSDevices.conf",
                     "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n") &&
           writeFile(ini + "UPSParam.ini", "[UPS_PARAM]\nVERSION=1.0.0\n"
                                           "PARAM_DATA_COMSEARCH_TYPE=1\nPARAM_SEARCH_COM=COM:" +
                                               slave.toUtf8() + "\n") &&
           // The default countdown outlasts each failure; the stub is there in
           // case one does not.
           writeFile(dir.path() + "/sbin/shutdown", "#!/bin/sh\necho \"$*\" >> \"$0.calls\"\n") &&
           QFile::setPermissions(dir.path() + "/sbin/shutdown",
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::vector<qint64> Bench::eventTimes(int id) const
{
    const QRegularExpression entry("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}),(\\d+),");
    std::vector<qint64> times;
    const QString logDir = dir.path() + "/var/lib/KAVEX/VYX/1.0/LOG/";
    for (QDate day = firstDay; day <= QDate::currentDate(); day = day.addDays(1)) {
        QFile file(logDir + "eventlog" + day.toString("MMdd") + ".txt");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = entry.match(QString::fromUtf8(line));
            if (match.hasMatch() && match.captured(2).toInt() == id)
                times.push_back(QDateTime::fromString(match.captured(1), "yyyy-MM-dd hh:mm:ss.zzz")
                                    .toMSecsSinceEpoch());
        }
    }
    return times;
}

bool Bench::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(timeoutMs) || agent.state() == QProcess::NotRunning)
            return false;
        simulator.waitForReadyRead(100);
        readSimulator();
    }
    return true;
}

int Bench::run()
{
    if (!dir.isValid() || !startSimulator() || !prepare(port)) {
        out << "vyxbench: could not set up the data root or the simulator\n";
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", dir.path());
    agent.setProcessEnvironment(env);
    agent.setStandardOutputFile(QProcess::nullDevice());
    agent.setStandardErrorFile(QProcess::nullDevice());
    agent.start(SENTREL_PROGRAM, QStringList());
    if (!agent.waitForStarted(5000)) {
        out << "vyxbench: the agent did not start\n";
        return 1;
    }
    out << "VYX benchmark (data root " << dir.path() << ", UPS simulator on " << port << ")\n";
    out.flush();
    if (!waitFor([this] { return !eventTimes(1002).empty(); }, 30000)) {
        out << "the agent did not connect to the UPS (no event 1002 within 30 s)\n";
        return 1;
    }
    out << QString("agent connected to the UPS %1 s after its start\n")
               .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
    out.flush();

    // A moment for the first readings, then the idle minute.
    waitFor([&clock] { return clock.elapsed() > 15000; }, 20000);
    const Usage before = usageOf(agent.processId());
    QElapsedTimer idle;
    idle.start();
    waitFor([&idle] { return idle.elapsed() >= kIdleSeconds * 1000; }, kIdleSeconds * 1000 + 5000);
    const Usage after = usageOf(agent.processId());
    const double seconds = idle.elapsed() / 1000.0;
    if (!before.valid || !after.valid || !mainsOff.empty()) {
        out << "idle monitoring: not measured (the agent ended or mains failed too early)\n";
    } else {
        const double cpu = after.cpuSeconds - before.cpuSeconds;
        out << QString("idle monitoring over %1 s: CPU time %2 s (%3 % of one core); resident "
                       "memory %4 MiB at the start, %5 MiB at the end, peak %6 MiB\n")
                   .arg(seconds, 0, 'f', 1)
                   .arg(cpu, 0, 'f', 2)
                   .arg(100.0 * cpu / seconds, 0, 'f', 2)
                   .arg(before.rssMiB, 0, 'f', 1)
                   .arg(after.rssMiB, 0, 'f', 1)
                   .arg(after.peakMiB, 0, 'f', 1);
    }
    out.flush();

    const int budget = (kFirstFailure + kFailures * kFailureGap + 30) * 1000;
    waitFor([this] { return eventTimes(2001).size() >= static_cast<size_t>(kFailures); }, budget);
    const std::vector<qint64> failures = eventTimes(2001);
    std::vector<double> delays;
    for (size_t i = 0; i < mainsOff.size() && i < failures.size(); ++i)
        delays.push_back((failures[i] - mainsOff[i]) / 1000.0);
    if (delays.empty()) {
        out << "mains failure to event 2001: not measured (no 2001 entry)\n";
        return 1;
    }
    QStringList each;
    for (double d : delays)
        each << QString::number(d, 'f', 2) + " s";
    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    out << QString("mains failure to event 2001: %1 (median %2 s, %3 failures)\n")
               .arg(each.join(", "))
               .arg(sorted[sorted.size() / 2], 0, 'f', 2)
               .arg(delays.size());
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bench bench;
    return bench.run();
}
