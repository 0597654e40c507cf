// vyxbench: the figures that matter for the agent, measured on the real
// programs in private data roots with the UPS simulator on a pseudo-terminal.
//
//  1. start and stop: the time from launching the agent to the first UPS
//     connection (event 1002 in the event log) and from "Sentrel --stop" to
//     the agent's exit, over several runs;
//  2. idle monitoring: CPU time, wake-ups, memory, threads and descriptors of
//     the agent while it only watches a UPS on mains power;
//  3. reaction: the time from the simulator's own mains-failure instant to the
//     power failure entry (2001), over failures at random instants, spread
//     over several launches of the agent;
//  4. console: the round trip of one console request over the local socket,
//     and the event-log and data-log searches over a generated history, paged
//     to the end as the console pages, with the agent's memory and a plain
//     parse of the same files for reference;
//  5. data-log PDF: the console's request for the PDF of a long data log
//     (15 weeks and a year by default) until its reply, with the peak memory
//     of the agent and of its PDF writer, and for reference the time a plain
//     program takes to lay the same records out as pages of text.
//
// The agent runs with its default settings, apart from the port to search and
// the agent-network ports, which are private so that other agents on the
// machine neither reach it nor are reached.
// Prints the figures and exits; nothing is asserted. See README.md.

#include "CommandLineCheck.h"
#include "ConsoleLinkClient.h"
#include "DataClass.h"
#include "LogHistory.h"
#include "OutputCSVDataLog.h"
#include "OutputHtml.h"
#include "OutputLogPdf.h"
#include "ProcessSample.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {
struct Options
{
    QString agent = SENTREL_PROGRAM;
    QString simulator = UPSSIM_PROGRAM;
    QString writer = PDF_WRITER_PROGRAM;
    int runs = 5;                          // start and stop runs
    int idleSeconds = 60;                  // the idle window
    int failures = 12;                     // mains failures
    int launches = 4;                      // agent launches the failures are spread over
    quint64 seed = std::random_device()(); // of the failure instants
    int networkIntervalMs = 0; // the agent network's three periods; 0: the agent's defaults
    bool consoleOnly = false;  // only the console figures
    bool pdfOnly = false;      // only the PDF figures
    std::vector<int> pdfDays{105, 365};    // the data logs of the PDFs, in days
    int requests = 500;                    // round trips of the request figure
    std::vector<int> searchDays{105, 365}; // the ranges of the log searches, in days
};

// Scenario of the reaction phase, in ms from the simulator's start. The idle
// window (from 10 s after the connection) ends before the first failure.
constexpr qint64 kSettleMs = 10000;
constexpr qint64 kFailureOffMs = 8000; // outlasts the slowest detection, not the countdown
// Each failure falls at a random instant of its own window. Mains stays on for
// 6 s or more between two failures: longer than the slowest detection, else the
// agent may not see mains return and the next failure is no change to it.
constexpr qint64 kFailureWindowMs = 10000;
constexpr qint64 kFailurePeriodMs = kFailureOffMs + 6000 + kFailureWindowMs;
constexpr qint64 kRetarderTickMs = 500; // the observation is delivered at one of these ticks

QTextStream out(stdout);

qint64 wallMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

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

// A port number free for both TCP and UDP on this machine just now, or 0.
quint16 freePort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        socklen_t length = sizeof(address);
        quint16 port = 0;
        if (tcp >= 0 && ::bind(tcp, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
            ::getsockname(tcp, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (udp >= 0 &&
                ::bind(udp, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
                port = ntohs(address.sin_port);
            if (udp >= 0)
                ::close(udp);
        }
        if (tcp >= 0)
            ::close(tcp);
        if (port != 0)
            return port;
    }
    return 0;
}

QString loadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

// The median of an even count is the mean of the two middle values.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// "min a, median b, mean c, max d" of values in seconds.
QString summary(const std::vector<double> &values, int decimals = 2)
{
    if (values.empty())
        return "no values";
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return QString("min %1 s, median %2 s, mean %3 s, max %4 s (%5 values)")
        .arg(*least, 0, 'f', decimals)
        .arg(median(values), 0, 'f', decimals)
        .arg(mean(values), 0, 'f', decimals)
        .arg(*most, 0, 'f', decimals)
        .arg(values.size());
}

QString joined(const std::vector<double> &values, int decimals = 2)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', decimals);
    return texts.join(' ');
}

// The UPS simulator started with --times: its lines carry its own instants.
class Simulator
{
public:
    explicit Simulator(const QString &program) : program(program) {}
    ~Simulator() { stop(); }

    bool start(const QString &scenarioPath)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, QStringList{"--times", scenarioPath});
        if (!process.waitForStarted(5000))
            return false;
        while (port.isEmpty() && process.waitForReadyRead(5000))
            read();
        return !port.isEmpty();
    }
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Takes what the simulator has printed, waiting up to waitMs for it.
    void read(int waitMs = 0)
    {
        if (waitMs > 0)
            process.waitForReadyRead(waitMs);
        pending += process.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (port.isEmpty()) {
                port = line;
                continue;
            }
            const qint64 at = line.section(' ', 0, 0).toLongLong();
            const QString what = line.section(' ', 1);
            if (what == "MAINS OFF")
                mainsOff.push_back(at);
            else if (what == "COMMAND Q1")
                polls.push_back(at);
            if (what.startsWith("COMMAND "))
                commands.push_back(at);
        }
    }

    QString port;
    std::vector<qint64> mainsOff; // the switch instants, ms since the epoch
    std::vector<qint64> polls;    // "Q1" received
    std::vector<qint64> commands; // any command received

private:
    QString program;
    QProcess process;
    QByteArray pending;
};

// A private data root for one agent with the simulator's port configured.
class Root
{
public:
    Root() : dir("/tmp/vyxbenchXXXXXX"), firstDay(QDate::currentDate()) {}

    // networkIntervalMs, when not 0, sets the periods of the agent network's
    // notice, expiry and agent-list request, so that a long one keeps its
    // periodic work out of the measurement.
    bool prepare(const QString &slave, int networkIntervalMs, const QByteArray &upsParam = {})
    {
        const QString programs = path() + "/usr/local/bin/KAVEX/VYX/1.0/";
        const QString ini = path() + "/var/lib/KAVEX/VYX/1.0/INI/";
        const QByteArray networkPort = QByteArray::number(freePort());
        QByteArray remoteAgent =
            "[RemoteAgentSetting]\nTCP_PORT=" + networkPort + "\nUDP_PORT=" + networkPort + "\n";
        if (networkIntervalMs != 0) {
            const QByteArray interval = QByteArray::number(networkIntervalMs);
            remoteAgent += "NOTIFICATION_INTERVAL=" + interval + "\nINTERVAL_EXPIRE=" + interval +
                           "\nINTERVAL_GET_AGENT_LIST=" + interval + "\n";
        }
        // The console server's TLS port too: another agent on the machine may
        // hold the default one.
        const QByteArray consolePort = QByteArray::number(freePort());
        return dir.isValid() && networkPort != "0" && consolePort != "0" &&
               writeFile(ini + "RemoteAgent.ini", remoteAgent) &&
               writeFile(ini + "SystemInfoNetworkSetting.ini",
                         "[NETWORK_SETTING]\nVERSION=1.0.0\nAGENT_PORT=" + consolePort + "\n") &&
               copyFile(UPSLIB_DATA_DIR "/KavexUPSModels.conf", programs + "KavexUPSModels.conf") &&
               copyFile(UPSLIB_DATA_DIR "/KavexUPSRanges.conf", programs + "KavexUPSRanges.conf") &&
               writeFile(programs + "KavexUPSDevices.conf",
                         "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n") &&
               writeFile(ini + "UPSParam.ini",
                         "[UPS_PARAM]\nVERSION=1.0.0\nPARAM_DATA_COMSEARCH_TYPE=1\n"
                         "PARAM_SEARCH_COM=COM:" +
                             slave.toUtf8() + "\n" + upsParam) &&
               // The default countdown outlasts each failure; the stub is there
               // in case one does not.
               writeFile(path() + "/sbin/shutdown", "#!/bin/sh\necho \"$*\" >> \"$0.calls\"\n") &&
               QFile::setPermissions(path() + "/sbin/shutdown",
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return dir.path(); }
    bool shutdownRan() const { return QFile::exists(path() + "/sbin/shutdown.calls"); }

    // Times (ms since the epoch) of the event log entries with the id.
    std::vector<qint64> eventTimes(int id) const
    {
        static const QRegularExpression entry(
            "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}),(\\d+),");
        std::vector<qint64> times;
        const QString logDir = path() + "/var/lib/KAVEX/VYX/1.0/LOG/";
        for (QDate day = firstDay; day <= QDate::currentDate(); day = day.addDays(1)) {
            QFile file(logDir + "eventlog" + day.toString("MMdd") + ".txt");
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QRegularExpressionMatch match = entry.match(QString::fromUtf8(line));
                if (match.hasMatch() && match.captured(2).toInt() == id)
                    times.push_back(
                        QDateTime::fromString(match.captured(1), "yyyy-MM-dd hh:mm:ss.zzz")
                            .toMSecsSinceEpoch());
            }
        }
        std::sort(times.begin(), times.end());
        return times;
    }
    // The first entry with the id logged at or after the instant, or -1.
    qint64 firstEventAfter(int id, qint64 since) const
    {
        for (qint64 t : eventTimes(id)) {
            if (t >= since)
                return t;
        }
        return -1;
    }

private:
    QTemporaryDir dir;
    QDate firstDay;
};

class Agent
{
public:
    Agent(const QString &program, const QString &root) : program(program), root(root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VYX_ROOT", root);
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    ~Agent()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Launches the agent; the launch instant in ms since the epoch, or -1.
    qint64 start()
    {
        const qint64 at = wallMs();
        process.start(program, QStringList());
        return process.waitForStarted(5000) ? at : -1;
    }
    // "Sentrel --stop" from a second process: seconds until the agent has
    // exited, or a negative value when it did not within 30 s.
    double stop()
    {
        QProcess stopper;
        stopper.setProcessEnvironment(process.processEnvironment());
        stopper.setStandardOutputFile(QProcess::nullDevice());
        stopper.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        stopper.start(program, QStringList{"--stop"});
        const bool exited = process.waitForFinished(30000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        stopper.waitForFinished(5000);
        return exited ? seconds : -1;
    }
    bool running() const { return process.state() != QProcess::NotRunning; }
    qint64 pid() const { return process.processId(); }

private:
    QString program;
    QString root;
    QProcess process;
};

class Bench
{
public:
    explicit Bench(const Options &options) : options(options) {}
    int run();

private:
    // The failures of all launches together.
    struct Reaction
    {
        std::vector<double> delays;        // failure to its 2001
        std::vector<double> toPoll;        // failure to the first poll after it: the engine's part
        std::vector<double> toObservation; // that poll to the 2001: the observation cycle's part
        std::vector<double> pollGaps;
        int switched = 0;
        int scheduled = 0;
        int missed = 0;
    };

    bool startStopRuns();
    bool reactionRuns();
    bool consoleRuns();
    bool pdfRuns();
    bool dataLogPdf(int days);
    void pdfCodeAlone(const LogHistory &history, const QString &workDir);
    void requestRoundTrips(ConsoleLinkClient &console, Simulator &simulator);
    void logSearch(ConsoleLinkClient &console, const Agent &agent, Simulator &simulator,
                   const LogHistory &history, int days, bool dataLog);
    // One launch of the agent; the first also measures the idle monitoring.
    bool monitoringRun(int launch, int failureCount, bool measureIdle, Reaction &pooled);
    void printIdle(const ProcessSample &before, const ProcessSample &after, qint64 windowStart,
                   qint64 windowEnd, const Simulator &simulator);
    void printStartUpMinute(const ProcessSample &before, const ProcessSample &after);
    void collectReaction(int launch, const Root &root, const Simulator &simulator,
                         const std::vector<qint64> &scheduled, Reaction &pooled);
    void printReaction(const Reaction &pooled);
    // Launches the agent and waits for its connection: the time of its 1002, or
    // -1 when it did not start or connect in time.
    qint64 startUntilConnected(Agent &agent, const Root &root, Simulator &simulator, int timeoutMs,
                               qint64 *launchedAt = nullptr);
    // Runs until done() holds or timeoutMs passes, reading the simulator.
    bool waitFor(Simulator &simulator, const std::function<bool()> &done, int timeoutMs,
                 const Agent *agent = nullptr);

    Options options;
};

bool Bench::waitFor(Simulator &simulator, const std::function<bool()> &done, int timeoutMs,
                    const Agent *agent)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(timeoutMs) || (agent && !agent->running()))
            return false;
        simulator.read(20);
    }
    return true;
}

qint64 Bench::startUntilConnected(Agent &agent, const Root &root, Simulator &simulator,
                                  int timeoutMs, qint64 *launchedAt)
{
    const qint64 launched = agent.start();
    if (launchedAt)
        *launchedAt = launched;
    qint64 connected = -1;
    if (launched < 0)
        return -1;
    waitFor(
        simulator, [&] { return (connected = root.firstEventAfter(1002, launched)) >= 0; },
        timeoutMs, &agent);
    return connected;
}

bool Bench::startStopRuns()
{
    Root root;
    Simulator simulator(options.simulator);
    const QString scenario = root.path() + "/on-line.scn";
    if (!writeFile(scenario, "model SIMUPS-1000\n") || !simulator.start(scenario) ||
        !root.prepare(simulator.port, options.networkIntervalMs)) {
        out << "start and stop: could not set up the data root or the simulator\n";
        return false;
    }
    std::vector<double> starts;
    std::vector<double> toFirstCommand; // the agent's own start, up to the port's probe
    std::vector<double> exchanges;      // from the probe to 1002: the opening exchanges
    std::vector<double> commandCounts;
    std::vector<double> stops;
    for (int run = 1; run <= options.runs; ++run) {
        Agent agent(options.agent, root.path());
        qint64 launched = -1;
        const qint64 connected = startUntilConnected(agent, root, simulator, 30000, &launched);
        if (connected < 0) {
            out << "  run " << run << ": no connection (1002) within 30 s\n";
            return false;
        }
        starts.push_back((connected - launched) / 1000.0);
        simulator.read(100); // the lines of the last opening exchanges
        const auto first =
            std::lower_bound(simulator.commands.begin(), simulator.commands.end(), launched);
        const auto last = std::upper_bound(first, simulator.commands.end(), connected);
        if (first != last) {
            toFirstCommand.push_back((*first - launched) / 1000.0);
            exchanges.push_back((connected - *first) / 1000.0);
            commandCounts.push_back(double(last - first));
        }
        // Past the opening reads, as a user would stop a running agent.
        waitFor(
            simulator, [] { return false; }, 3000);
        const double stopped = agent.stop();
        if (stopped < 0) {
            out << "  run " << run << ": the agent did not exit within 30 s of --stop\n";
            return false;
        }
        stops.push_back(stopped);
    }
    out << "start to the first UPS connection (1002): " << summary(starts) << "\n"
        << "  each run: " << joined(starts) << "\n"
        << "  of which launch to the first UPS command: " << summary(toFirstCommand) << "\n"
        << "  and that command to 1002: " << summary(exchanges)
        << ", UPS commands in it: " << joined(commandCounts, 0) << "\n"
        << "--stop to exit: " << summary(stops) << "\n"
        << "  each run: " << joined(stops) << "\n";
    out.flush();
    return true;
}

void Bench::printStartUpMinute(const ProcessSample &before, const ProcessSample &after)
{
    const double seconds = (after.monotonicNs() - before.monotonicNs()) / 1e9;
    qint64 runNs = 0;
    qint64 voluntary = 0;
    QStringList perThread;
    for (const ProcessSample::Thread &thread : after.threadsSince(before)) {
        runNs += thread.runNs;
        voluntary += thread.voluntary;
        if (thread.voluntary != 0)
            perThread << QString("%1 %2 /s %3 ms")
                             .arg(thread.name)
                             .arg(thread.voluntary / seconds, 0, 'f', 2)
                             .arg(thread.runNs / 1e6, 0, 'f', 1);
    }
    out << QString("the %1 s before that (from 10 s after the connection; the agent's first "
                   "log-output step and agent-network start fall here):\n")
               .arg(seconds, 0, 'f', 1)
        << QString("  CPU %1 ms in all, wake-ups %2 /s; %3\n")
               .arg(runNs / 1e6, 0, 'f', 1)
               .arg(voluntary / seconds, 0, 'f', 2)
               .arg(perThread.join(", "));
    out.flush();
}

void Bench::printIdle(const ProcessSample &before, const ProcessSample &after, qint64 windowStart,
                      qint64 windowEnd, const Simulator &simulator)
{
    const double seconds = (after.monotonicNs() - before.monotonicNs()) / 1e9;
    qint64 runNs = 0;
    qint64 voluntary = 0;
    qint64 preempted = 0;
    QStringList perThread;
    const QMap<int, ProcessSample::Thread> threads = after.threadsSince(before);
    for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
        runNs += it->runNs;
        voluntary += it->voluntary;
        preempted += it->preempted;
        perThread << QString("    %1 %2: %3 wake-ups/s, %4 preempted/s, %5 ms CPU")
                         .arg(it.key())
                         .arg(it->name, -16)
                         .arg(it->voluntary / seconds, 0, 'f', 2)
                         .arg(it->preempted / seconds, 0, 'f', 2)
                         .arg(it->runNs / 1e6, 0, 'f', 1);
    }
    int gone = 0;
    for (auto it = before.threads().cbegin(); it != before.threads().cend(); ++it)
        gone += after.threads().contains(it.key()) ? 0 : 1;
    const auto inWindow = [&](const std::vector<qint64> &times) {
        return std::count_if(times.begin(), times.end(),
                             [&](qint64 t) { return t >= windowStart && t < windowEnd; });
    };
    out << QString("idle monitoring over %1 s (mains on, nothing asked of the agent):\n")
               .arg(seconds, 0, 'f', 1)
        << QString("  CPU %1 ms in all, %2 % of one core (per-thread run time, schedstat)\n")
               .arg(runNs / 1e6, 0, 'f', 1)
               .arg(100.0 * runNs / 1e9 / seconds, 0, 'f', 3)
        << QString("  wake-ups %1 /s (all threads: each time one had gone to sleep and was "
                   "woken, the voluntary context switches)\n")
               .arg(voluntary / seconds, 0, 'f', 2)
        << QString("  preemptions %1 /s apart (a running thread switched out, mostly for one it "
                   "had just woken; they wake nothing); context switches in all %2 /s\n")
               .arg(preempted / seconds, 0, 'f', 2)
               .arg((voluntary + preempted) / seconds, 0, 'f', 2)
        << QString("  resident %1 MiB (anonymous %2 MiB) at the start, %3 MiB (anonymous %4 "
                   "MiB) at the end\n")
               .arg(before.rssMiB(), 0, 'f', 1)
               .arg(before.anonRssMiB(), 0, 'f', 1)
               .arg(after.rssMiB(), 0, 'f', 1)
               .arg(after.anonRssMiB(), 0, 'f', 1)
        << QString("  threads %1 (%2 ended in the window), open descriptors %3\n")
               .arg(after.threadCount())
               .arg(gone)
               .arg(after.descriptorCount())
        << QString("  UPS commands %1 /s (status polls %2 /s); the exchanges alone need %3 "
                   "wake-ups/s of the engine (two per command: the reply, then the quiet polls "
                   "that end it)\n")
               .arg(inWindow(simulator.commands) / seconds, 0, 'f', 2)
               .arg(inWindow(simulator.polls) / seconds, 0, 'f', 2)
               .arg(2.0 * inWindow(simulator.commands) / seconds, 0, 'f', 2)
        << "  per thread:\n"
        << perThread.join('\n') << "\n";
    out.flush();
}

void Bench::collectReaction(int launch, const Root &root, const Simulator &simulator,
                            const std::vector<qint64> &scheduled, Reaction &pooled)
{
    const std::vector<qint64> failures = root.eventTimes(2001);
    std::vector<double> delays;
    std::vector<double> toPoll;
    std::vector<double> toObservation;
    std::vector<double> tickOffsets;
    QStringList rows;
    int missed = 0;
    const std::vector<qint64> &off = simulator.mainsOff;
    for (size_t i = 0; i < off.size(); ++i) {
        // Each 2001 belongs to the failure before it; the next failure ends
        // the search.
        const qint64 next = i + 1 < off.size() ? off[i + 1] : off[i] + kFailurePeriodMs;
        const auto entry = std::find_if(failures.begin(), failures.end(),
                                        [&](qint64 t) { return t >= off[i] && t < next; });
        // The phase: how long before the failure the last status poll went out.
        const auto poll = std::upper_bound(simulator.polls.begin(), simulator.polls.end(), off[i]);
        const double phase = poll == simulator.polls.begin() ? -1 : (off[i] - *(poll - 1)) / 1000.0;
        if (entry == failures.end()) {
            ++missed;
            rows << QString("      failure %1: no 2001 before the next failure").arg(i + 1);
            continue;
        }
        delays.push_back((*entry - off[i]) / 1000.0);
        QString split;
        if (poll != simulator.polls.end() && *poll <= *entry) {
            toPoll.push_back((*poll - off[i]) / 1000.0);
            toObservation.push_back((*entry - *poll) / 1000.0);
            tickOffsets.push_back(((*entry - *poll) % kRetarderTickMs) / 1000.0);
            split = QString(", next poll after %1 s, %2 s before a tick")
                        .arg(toPoll.back(), 0, 'f', 3)
                        .arg(tickOffsets.back(), 0, 'f', 3);
        }
        rows << QString("      failure %1: 2001 after %2 s (%3 s after the last poll%4)")
                    .arg(i + 1)
                    .arg(delays.back(), 0, 'f', 3)
                    .arg(phase, 0, 'f', 3)
                    .arg(split);
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < simulator.polls.size(); ++i)
        gaps.push_back((simulator.polls[i] - simulator.polls[i - 1]) / 1000.0);
    const auto append = [](std::vector<double> &to, const std::vector<double> &values) {
        to.insert(to.end(), values.begin(), values.end());
    };
    append(pooled.delays, delays);
    append(pooled.toPoll, toPoll);
    append(pooled.toObservation, toObservation);
    append(pooled.pollGaps, gaps);
    pooled.switched += int(off.size());
    pooled.scheduled += int(scheduled.size());
    pooled.missed += missed;
    // The observation comes at a retarder tick, so the wait from a poll to the
    // next observation is the poll's offset before a tick plus whole ticks.
    out << QString("  launch %1: 2001 after %2 s median, %3 s mean over %4 failures (%5 without "
                   "a 2001); poll to 2001 %6 s mean; the polls lie %7 s before an observation "
                   "tick (median offset)\n")
               .arg(launch)
               .arg(median(delays), 0, 'f', 3)
               .arg(mean(delays), 0, 'f', 3)
               .arg(off.size())
               .arg(missed)
               .arg(mean(toObservation), 0, 'f', 3)
               .arg(median(tickOffsets), 0, 'f', 3)
        << rows.join('\n') << "\n";
    if (root.shutdownRan())
        out << "      note: the OS shutdown stub was called (a countdown ran out)\n";
    out.flush();
}

void Bench::printReaction(const Reaction &pooled)
{
    out << QString("mains failure (simulator's instant) to 2001, all launches: %1\n")
               .arg(summary(pooled.delays, 3))
        << QString("  %1 failures switched of %2 scheduled, %3 without a 2001\n")
               .arg(pooled.switched)
               .arg(pooled.scheduled)
               .arg(pooled.missed)
        << QString("  status poll gap: %1\n").arg(summary(pooled.pollGaps, 3))
        << QString("  of which failure to the next poll: %1\n").arg(summary(pooled.toPoll, 3))
        << QString("  and that poll to the 2001 (observation cycle): %1\n")
               .arg(summary(pooled.toObservation, 3));
    out.flush();
}

bool Bench::monitoringRun(int launch, int failureCount, bool measureIdle, Reaction &pooled)
{
    Root root;
    Simulator simulator(options.simulator);
    // A failure waits for the engine's next status poll (2 s, longer when the
    // long-term reads follow it), then for the agent's next observation (every
    // 2.5 s: its 2 s period rounded up to the retarder's 500 ms tick). How both
    // cycles lie against each other follows from the start-up, so it comes out
    // much the same in every launch, and a schedule fixed against the launch
    // would meet the same phases every time; random instants meet them all.
    // Every launch passes its first minute before the first failure.
    const qint64 firstFailure = 15000 + kSettleMs + options.idleSeconds * 1000 +
                                (measureIdle ? options.idleSeconds * 1000 + 10000 : 0);
    std::vector<qint64> scheduled;
    QByteArray scenario = "model SIMUPS-1000\ndrain 0.1\n";
    std::mt19937_64 random(options.seed + quint64(launch));
    std::uniform_int_distribution<qint64> withinWindow(0, kFailureWindowMs - 1);
    for (int i = 0; i < failureCount; ++i) {
        const qint64 at = firstFailure + i * kFailurePeriodMs + withinWindow(random);
        scheduled.push_back(at);
        scenario += QString("at %1 mains off\nat %2 mains on\n")
                        .arg(at / 1000.0, 0, 'f', 3)
                        .arg((at + kFailureOffMs) / 1000.0, 0, 'f', 3)
                        .toLatin1();
    }
    const QString scenarioPath = root.path() + "/failures.scn";
    if (!writeFile(scenarioPath, scenario) || !simulator.start(scenarioPath) ||
        !root.prepare(simulator.port, options.networkIntervalMs)) {
        out << "monitoring: could not set up the data root or the simulator\n";
        return false;
    }
    QElapsedTimer simulatorClock;
    simulatorClock.start();
    Agent agent(options.agent, root.path());
    const qint64 connected = startUntilConnected(agent, root, simulator, 15000);
    if (connected < 0) {
        out << "monitoring: no connection (1002) within 15 s\n";
        return false;
    }

    if (measureIdle) {
        // The agent's first minute still holds start-up work (the first
        // log-output step catches up over the whole log term, the agent network
        // starts): it is measured apart, and the idle window follows it.
        const qint64 firstMinuteFrom = connected + kSettleMs;
        waitFor(
            simulator, [&] { return wallMs() >= firstMinuteFrom; }, int(kSettleMs) + 1000);
        const ProcessSample firstMinute = ProcessSample::take(agent.pid());
        const qint64 idleFrom = wallMs() + options.idleSeconds * 1000;
        waitFor(
            simulator, [&] { return wallMs() >= idleFrom; }, options.idleSeconds * 1000 + 1000);
        const qint64 windowStart = wallMs();
        const ProcessSample before = ProcessSample::take(agent.pid());
        waitFor(
            simulator, [&] { return wallMs() >= windowStart + options.idleSeconds * 1000; },
            options.idleSeconds * 1000 + 1000);
        const ProcessSample after = ProcessSample::take(agent.pid());
        const qint64 windowEnd = wallMs();
        if (!firstMinute.isValid() || !before.isValid() || !after.isValid() ||
            !simulator.mainsOff.empty() || simulatorClock.elapsed() > firstFailure) {
            out << "idle monitoring: not measured (the agent ended or the window reached the "
                   "first failure)\n";
        } else {
            printIdle(before, after, windowStart, windowEnd, simulator);
            printStartUpMinute(firstMinute, before);
        }
        out << "mains failures, launch by launch:\n";
    }

    const qint64 end = scheduled.back() + kFailurePeriodMs;
    waitFor(
        simulator, [&] { return simulatorClock.elapsed() >= end; },
        int(end - simulatorClock.elapsed()) + 1000, &agent);
    collectReaction(launch, root, simulator, scheduled, pooled);
    agent.stop();
    return true;
}

bool Bench::reactionRuns()
{
    Reaction pooled;
    const int launches = std::min(options.launches, options.failures);
    for (int launch = 1; launch <= launches; ++launch) {
        const int count = options.failures / launches + (launch <= options.failures % launches);
        if (!monitoringRun(launch, count, launch == 1, pooled))
            return false;
    }
    printReaction(pooled);
    return true;
}

// p (0..1) of sorted values: the value at or below which that share lies.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void Bench::requestRoundTrips(ConsoleLinkClient &console, Simulator &simulator)
{
    DataClass *list = console.dataClass(QStringLiteral("DATA_ID_UPS_LIST"));
    std::vector<double> times;
    ExternalCommunicationDataClass reply;
    for (int i = 0; i < options.requests; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!console.exchange(list, &reply) || reply.getCommuError() != 0)
            break;
        times.push_back(timer.nsecsElapsed() / 1e6);
        simulator.read();
    }
    out << QString("console request (the UPS list), local socket, one logged-on connection, %1 "
                   "of %2: p50 %3 ms, p99 %4 ms, mean %5 ms, max %6 ms\n")
               .arg(times.size())
               .arg(options.requests)
               .arg(percentile(times, 0.5), 0, 'f', 3)
               .arg(percentile(times, 0.99), 0, 'f', 3)
               .arg(mean(times), 0, 'f', 3)
               .arg(times.empty() ? 0 : *std::max_element(times.begin(), times.end()), 0, 'f', 3);
    out.flush();
}

void Bench::logSearch(ConsoleLinkClient &console, const Agent &agent, Simulator &simulator,
                      const LogHistory &history, int days, bool dataLog)
{
    const QString kind = dataLog ? QStringLiteral("DATALOG") : QStringLiteral("EVENTLOG");
    const QDateTime from(QDate::currentDate().addDays(-(days - 1)), QTime(0, 0));
    const QDateTime to = QDateTime::currentDateTime().addSecs(3600);
    const QStringList files = dataLog ? history.dataFiles(from) : history.eventFiles(from);
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += QFileInfo(file).size();
    const LogHistory::Parse parse = LogHistory::plainParse(files, from, dataLog);

    waitFor(
        simulator, [] { return false; }, 1000);
    const double idle = ProcessSample::take(agent.pid()).rssMiB();
    double peak = idle;
    const auto sample = [&] {
        peak = std::max(peak, ProcessSample::take(agent.pid()).rssMiB());
        simulator.read();
    };

    // As the console does it: begin a descending search, page through it
    // from the newest record, end it.
    ExternalCommunicationDataClass reply;
    DataClass *begin = console.dataClass("DATA_ID_BEGIN_SEARCH_" + kind);
    CommandClass *beginCommand = begin->commandMap.value("BEGIN_SEARCH_" + kind);
    beginCommand->argument1 = from;
    beginCommand->argument2 = to;
    QElapsedTimer timer;
    timer.start();
    if (!console.exchange(begin, &reply) || reply.getCommuError() != 0) {
        out << "  " << kind << " search: the begin failed\n";
        return;
    }
    const double beginSeconds = timer.nsecsElapsed() / 1e9;
    const CommandClass began = reply.commandClassMap().value("BEGIN_SEARCH_" + kind);
    const qlonglong handle = began.itemMap.value("ITEM_" + kind + "_SEARCH_HANDLE").toLongLong();
    const qlonglong total = began.itemMap.value("ITEM_" + kind + "_TOTAL_NUMBER")
                                .toString()
                                .section(',', 0, 0)
                                .toLongLong();
    sample();

    DataClass *get = console.dataClass("DATA_ID_GET_SEARCH_" + kind);
    CommandClass *getCommand = get->commandMap.value("GET_SEARCH_" + kind);
    constexpr int kPage = 100;
    qlonglong received = 0;
    int pages = 0;
    for (qlonglong start = 0; start < total; start += kPage) {
        getCommand->argument1 = handle;
        getCommand->argument2 = start;
        getCommand->argument3 = kPage;
        if (!console.exchange(get, &reply))
            break;
        const qlonglong rows = reply.commandClassMap()
                                   .value("GET_SEARCH_" + kind)
                                   .listMap.value("ITEM_" + kind + "_LIST")
                                   .size();
        received += rows;
        if (++pages % 20 == 0)
            sample();
        if (rows == 0)
            break;
    }
    sample();
    DataClass *end = console.dataClass("DATA_ID_END_SEARCH_" + kind);
    end->commandMap.value("END_SEARCH_" + kind)->itemMap["ITEM_" + kind + "_SEARCH_HANDLE_END"] =
        handle;
    const bool ended = console.exchange(end, &reply);
    const double seconds = timer.nsecsElapsed() / 1e9;
    waitFor(
        simulator, [] { return false; }, 2000);
    const double after = ProcessSample::take(agent.pid()).rssMiB();

    out << QString("%1 search over %2 days (%3 day files, %4 MB): %5 records, %6 received in "
                   "%7 pages of %8\n")
               .arg(dataLog ? "data-log" : "event-log")
               .arg(days)
               .arg(files.size())
               .arg(bytes / 1e6, 0, 'f', 1)
               .arg(total)
               .arg(received)
               .arg(pages)
               .arg(kPage)
        << QString("  search %1 s (begin %2 s, paging %3 s, %4 ms a page)%5\n")
               .arg(seconds, 0, 'f', 2)
               .arg(beginSeconds, 0, 'f', 3)
               .arg(seconds - beginSeconds, 0, 'f', 2)
               .arg(pages ? (seconds - beginSeconds) * 1000 / pages : 0, 0, 'f', 2)
               .arg(ended ? "" : ", the end failed")
        << QString("  plain parse (%1) of the same files: %2 s, %3 records; search / parse %4\n")
               .arg(parse.program)
               .arg(parse.seconds, 0, 'f', 2)
               .arg(parse.ok ? QString::number(parse.records) : QString("failed"))
               .arg(parse.ok && parse.seconds > 0 ? seconds / parse.seconds : 0, 0, 'f', 2)
        << QString("  resident memory: %1 MiB before, peak %2 MiB (+%3), %4 MiB (+%5) 2 s after "
                   "the end\n")
               .arg(idle, 0, 'f', 1)
               .arg(peak, 0, 'f', 1)
               .arg(peak - idle, 0, 'f', 1)
               .arg(after, 0, 'f', 1)
               .arg(after - idle, 0, 'f', 1);
    out.flush();
}

bool Bench::consoleRuns()
{
    Root root;
    Simulator simulator(options.simulator);
    const QString scenario = root.path() + "/on-line.scn";
    // The longest terms the agent takes, so that the history stays.
    const QByteArray dataTerm = "PARAM_DATA_LOG_RECODE_TERM=34\n";
    const int days = *std::max_element(options.searchDays.begin(), options.searchDays.end());
    LogHistory history(root.path(), days);
    if (!writeFile(scenario, "model SIMUPS-1000\n") || !simulator.start(scenario) ||
        !root.prepare(simulator.port, options.networkIntervalMs, dataTerm) ||
        !writeFile(root.path() + "/var/lib/KAVEX/VYX/1.0/INI/eventlog.ini",
                   "[EVENTLOG]\nVERSION=1.0.0\nTERM=15\n") ||
        !history.write()) {
        out << "console: could not set up the data root, the history or the simulator\n";
        return false;
    }
    Agent agent(options.agent, root.path());
    if (startUntilConnected(agent, root, simulator, 30000) < 0) {
        out << "console: no connection (1002) within 30 s\n";
        return false;
    }
    qputenv("VYX_ROOT", root.path().toUtf8());
    ConsoleLinkClient console;
    if (!console.connectToAgent(10000) || !console.login("Admin", "admin")) {
        out << "console: the agent's console server did not log the console on\n";
        return false;
    }
    // Past the agent's start-up work.
    waitFor(
        simulator, [] { return false; }, 10000);
    out << QString("console figures (history of %1 days from %2, one data record a minute, %3 "
                   "events an hour; resident memory idle %4 MiB):\n")
               .arg(days)
               .arg(history.first().toString(Qt::ISODate))
               .arg(LogHistory::EVENTS_PER_HOUR)
               .arg(ProcessSample::take(agent.pid()).rssMiB(), 0, 'f', 1);
    requestRoundTrips(console, simulator);
    for (int searchDays : options.searchDays) {
        logSearch(console, agent, simulator, history, searchDays, false);
        logSearch(console, agent, simulator, history, searchDays, true);
    }
    console.logout();
    agent.stop();
    return true;
}

// The pages of the PDF as plain text: the same records, 51 to a page under
// the column titles, in fixed columns with the page number at the foot. The
// time of a plain program for the same work, for reference.
struct PlainPages
{
    double seconds = 0;
    long long records = 0;
    long long pages = 0;
};

PlainPages plainPages(const QStringList &files, const QDateTime &from, const QString &to)
{
    static const QStringList titles{"Date and Time",           "Input Voltage(V)",
                                    "Output Voltage(V)",       "Input Frequency(Hz)",
                                    "Output Frequency(Hz)",    "Load Capacity(%)",
                                    "Internal Temperature(C)", "Backup Time(Min)",
                                    "Battery Voltage(V)",      "Battery Capacity(%)"};
    PlainPages result;
    QElapsedTimer timer;
    timer.start();
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return result;
    const QByteArray fromStamp = from.toString("yyyy-MM-dd hh:mm:ss.zzz").toLatin1();
    QByteArray heading;
    for (const QString &title : titles)
        heading += title.toLatin1().leftJustified(12, ' ', true) + ' ';
    heading += '\n';
    QByteArray page;
    int onPage = 0;
    const auto endPage = [&] {
        page += QByteArray(40, ' ') + QByteArray::number(++result.pages) + "\n\f";
        out.write(page);
        page.clear();
        onPage = 0;
    };
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.size() < 24 || line.left(23) < fromStamp)
                continue;
            const QList<QByteArray> fields = line.mid(24).split(',');
            QByteArray row = line.left(19).leftJustified(20);
            for (int i = 1; i < fields.size(); ++i)
                row += fields.at(i).leftJustified(12) + ' ';
            if (onPage == 0)
                page += heading;
            page += row + '\n';
            ++result.records;
            if (++onPage == 51)
                endPage();
        }
    }
    if (onPage > 0 || result.pages == 0)
        endPage();
    out.close();
    result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

// Peak resident memory of a process and of its PDF writer children, read
// from /proc every 20 ms until stopped.
class PeakWatch
{
public:
    // writer: the writer's program, by which its children are told apart.
    PeakWatch(qint64 agent, const QString &writer)
        : agent(agent), name("(" + QFileInfo(writer).fileName().left(15).toLocal8Bit() + ")"),
          thread([this] { watch(); })
    {
    }
    ~PeakWatch() { stop(); }
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }
    double agentPeakMiB() const { return agentKiB / 1024.0; }
    double writerPeakMiB() const { return writerKiB / 1024.0; }
    double writerSeconds() const
    {
        return writerSeen ? (writerLastMs - writerFirstMs) / 1000.0 : 0;
    }
    // The writer's CPU time as last seen, a little short of its whole.
    double writerCpuSeconds() const { return double(writerTicks) / double(sysconf(_SC_CLK_TCK)); }

private:
    static qint64 statusKiB(const QString &pid, const char *field)
    {
        QFile status("/proc/" + pid + "/status");
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }
    void watch()
    {
        QElapsedTimer clock;
        clock.start();
        const QString self = QString::number(agent);
        while (running) {
            agentKiB = std::max(agentKiB.load(), statusKiB(self, "VmRSS:"));
            for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
                QFile stat("/proc/" + entry + "/stat");
                if (entry.at(0).isDigit() && stat.open(QIODevice::ReadOnly)) {
                    const QByteArray text = stat.readAll();
                    if (!text.contains(name))
                        continue;
                    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
                    if (fields.value(1).toLongLong() != agent)
                        continue;
                    writerKiB = std::max(writerKiB.load(), statusKiB(entry, "VmHWM:"));
                    // utime and stime, in clock ticks
                    writerTicks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
                    if (!writerSeen)
                        writerFirstMs = clock.elapsed();
                    writerSeen = true;
                    writerLastMs = clock.elapsed();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    qint64 agent;
    QByteArray name;
    std::atomic<bool> running{true};
    std::atomic<qint64> agentKiB{0};
    std::atomic<qint64> writerKiB{0};
    std::atomic<bool> writerSeen{false};
    std::atomic<qint64> writerFirstMs{0};
    std::atomic<qint64> writerLastMs{0};
    std::atomic<qint64> writerTicks{0};
    std::thread thread;
};

bool Bench::dataLogPdf(int days)
{
    Root root;
    Simulator simulator(options.simulator);
    const QString scenario = root.path() + "/on-line.scn";
    // A term that holds the whole history, in weeks.
    const QByteArray term =
        "PARAM_DATA_LOG_RECODE_TERM=" + QByteArray::number((days + 6) / 7) + "\n";
    LogHistory history(root.path(), days);
    if (!writeFile(scenario, "model SIMUPS-1000\n") || !simulator.start(scenario) ||
        !root.prepare(simulator.port, options.networkIntervalMs, term) || !history.write()) {
        out << "PDF: could not set up the data root, the history or the simulator\n";
        return false;
    }
    // Before the agent's start removes the days it does not keep.
    pdfCodeAlone(history, root.path() + "/pdf-code");
    if (!QFile::link(options.writer,
                     root.path() + "/usr/local/bin/KAVEX/VYX/1.0/SentrelPdfWriter")) {
        out << "PDF: could not link the PDF writer " << options.writer << "\n";
        return false;
    }
    Agent agent(options.agent, root.path());
    if (startUntilConnected(agent, root, simulator, 30000) < 0) {
        out << "PDF: no connection (1002) within 30 s\n";
        return false;
    }
    qputenv("VYX_ROOT", root.path().toUtf8());
    ConsoleLinkClient console;
    if (!console.connectToAgent(10000) || !console.login("Admin", "admin")) {
        out << "PDF: the agent's console server did not log the console on\n";
        return false;
    }
    // Past the agent's start-up work.
    waitFor(
        simulator, [] { return false; }, 10000);
    const double idle = ProcessSample::take(agent.pid()).rssMiB();
    DataClass *request = console.dataClass("DATA_ID_DATALOG_MAKE_PDF");
    request->commandMap.value("MAKE_PDF_DATALOG")->argument1 = LogHistory::Shape().upsId;
    ExternalCommunicationDataClass reply;
    PeakWatch peaks(agent.pid(), QStringLiteral("SentrelPdfWriter"));
    QElapsedTimer timer;
    timer.start();
    const bool answered = console.exchange(request, &reply, 900000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    peaks.stop();
    const QString result = answered ? reply.commandClassMap()
                                          .value("MAKE_PDF_DATALOG")
                                          .itemMap.value("ITEM_DATALOG_MAKE_PDF", "?")
                                          .toString()
                                    : QStringLiteral("no reply");
    const QString folder = root.path() + "/Users/Shared/KAVEX/VYX/1.0";
    QString pages = "?";
    qint64 bytes = 0;
    QDirIterator found(root.path(), {"DataLogCSV*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
    if (found.hasNext()) {
        const QString pdf = found.next();
        bytes = QFileInfo(pdf).size();
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(60000);
        const QRegularExpression count("Pages:\\s+(\\d+)");
        pages = count.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
    }
    const QDateTime from = history.first();
    const PlainPages plain =
        plainPages(history.dataFiles(from), from, root.path() + "/plain-pages.txt");
    out << QString("data-log PDF of %1 days (%2 records a day): %3 s until the reply (%4), %5 "
                   "pages, %6 MB; the writer ran for about %7 s, with %8 s of CPU\n")
               .arg(days)
               .arg(24 * 60)
               .arg(seconds, 0, 'f', 2)
               .arg(result)
               .arg(pages)
               .arg(bytes / 1e6, 0, 'f', 1)
               .arg(peaks.writerSeconds(), 0, 'f', 2)
               .arg(peaks.writerCpuSeconds(), 0, 'f', 2)
        << QString("  peak resident memory: agent %1 MiB (%2 MiB idle before), PDF writer %3 MiB\n")
               .arg(peaks.agentPeakMiB(), 0, 'f', 1)
               .arg(idle, 0, 'f', 1)
               .arg(peaks.writerPeakMiB(), 0, 'f', 1)
        << QString("  plain text of the same pages (%1 records, %2 pages): %3 s\n")
               .arg(plain.records)
               .arg(plain.pages)
               .arg(plain.seconds, 0, 'f', 2);
    out.flush();
    console.logout();
    agent.stop();
    return answered;
}

// The agent keeps some 35 weeks of its data log; the whole history goes
// through the agent's own PDF code here: the staged file of all records as
// the agent stages them, measured, written as HTML and painted by the writer.
void Bench::pdfCodeAlone(const LogHistory &history, const QString &workDir)
{
    QDir().mkpath(workDir);
    const QString staged = workDir + "/datalog.csv";
    QFile file(staged);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-16LE");
    stream.setGenerateByteOrderMark(true);
    stream << QStringList{"Date and Time",
                          "Input Voltage(V)",
                          "Output Voltage(V)",
                          "Input Frequency(Hz)",
                          "Output Frequency(Hz)",
                          "Load Capacity(%)",
                          "Internal Temperature(\u2103)",
                          "Backup Time(Min)",
                          "Battery Voltage(V)",
                          "Battery Capacity(%)"}
                  .join('\t')
           << '\n';
    OutputCSVDataLog format{std::string(), std::string()};
    long long records = 0;
    for (const QString &path : history.dataFiles(history.first())) {
        QFile day(path);
        if (!day.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : day.readAll().split('\n')) {
            const std::string row = format.convToLogFormat(line.toStdString());
            if (!row.empty()) {
                stream << QString::fromStdString(row) << '\n';
                ++records;
            }
        }
    }
    stream.flush();
    file.close();
    OutputLogPdf pdf;
    pdf.addFile(staged);
    OutputHtml html(options.writer, 900000);
    PeakWatch peaks(QCoreApplication::applicationPid(), options.writer);
    QElapsedTimer timer;
    timer.start();
    const bool written = pdf.write(workDir + "/whole.pdf", workDir, html);
    const double seconds = timer.nsecsElapsed() / 1e9;
    peaks.stop();
    const PlainPages plain =
        plainPages(history.dataFiles(history.first()), history.first(), workDir + "/plain.txt");
    out << QString("data-log PDF of %1 days by the agent's PDF code in this program, all %2 "
                   "records: %3 s%4, the writer %5 s, its peak %6 MiB, this program's %7 MiB; "
                   "plain text of the same pages %8 s\n")
               .arg(history.first().daysTo(history.end()) + 1)
               .arg(records)
               .arg(seconds, 0, 'f', 2)
               .arg(written ? "" : " (no PDF)")
               .arg(peaks.writerSeconds(), 0, 'f', 2)
               .arg(peaks.writerPeakMiB(), 0, 'f', 1)
               .arg(peaks.agentPeakMiB(), 0, 'f', 1)
               .arg(plain.seconds, 0, 'f', 2);
    out.flush();
}

bool Bench::pdfRuns()
{
    for (int days : options.pdfDays) {
        if (!dataLogPdf(days))
            return false;
    }
    return true;
}

int Bench::run()
{
    out << "VYX benchmark: " << options.agent << "\n"
        << "load average at the start: " << loadAverage() << "\n"
        << "failure instants drawn with --seed " << options.seed << "\n";
    if (options.networkIntervalMs != 0)
        out << "agent network: notice, expiry and agent-list periods " << options.networkIntervalMs
            << " ms\n";
    out.flush();
    const bool ok = options.pdfOnly ? pdfRuns()
                    : options.consoleOnly
                        ? consoleRuns()
                        : startStopRuns() && reactionRuns() && consoleRuns() && pdfRuns();
    out << "load average at the end: " << loadAverage() << "\n";
    return ok ? 0 : 1;
}

// "105,365": positive day counts.
bool searchDays(const QString &text, std::vector<int> *days)
{
    std::vector<int> read;
    for (const QString &piece : text.split(',')) {
        bool number = false;
        const int value = piece.toInt(&number);
        if (!number || value < 1 || value > 366)
            return false;
        read.push_back(value);
    }
    *days = read;
    return !read.empty();
}

// False with the option whose value is missing or out of range in *bad.
bool parse(const QStringList &arguments, Options &options, QString *bad)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const QString value = arguments.value(i + 1);
        bool number = false;
        if (a == "--agent" && !value.isEmpty())
            options.agent = value;
        else if (a == "--simulator" && !value.isEmpty())
            options.simulator = value;
        else if (a == "--writer" && !value.isEmpty())
            options.writer = value;
        else if (a == "--runs" && (options.runs = value.toInt(&number)) > 0 && number)
            ;
        else if (a == "--idle" && (options.idleSeconds = value.toInt(&number)) > 0 && number)
            ;
        else if (a == "--failures" && (options.failures = value.toInt(&number)) > 0 && number)
            ;
        else if (a == "--launches" && (options.launches = value.toInt(&number)) > 0 && number)
            ;
        else if (a == "--seed" && ((options.seed = value.toULongLong(&number)), number))
            ;
        else if (a == "--console-only" && ((options.consoleOnly = true)))
            continue;
        else if (a == "--requests" && (options.requests = value.toInt(&number)) > 0 && number)
            ;
        else if (a == "--search-days" && searchDays(value, &options.searchDays))
            ;
        else if (a == "--pdf-only" && ((options.pdfOnly = true)))
            continue;
        else if (a == "--pdf-days" && searchDays(value, &options.pdfDays))
            ;
        else if (a == "--agent-network-interval" &&
                 (options.networkIntervalMs = value.toInt(&number)) > 0 && number)
            ;
        else {
            *bad = a;
            return false;
        }
        ++i;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    CommandLineSyntax syntax;
    syntax.program = "vyxbench";
    syntax.usage =
        "usage: vyxbench [--agent SENTREL] [--simulator UPSSIM] [--writer PDFWRITER] [--runs N] "
        "[--idle SECONDS] "
        "[--failures N] [--launches N] [--seed N] [--agent-network-interval MS] "
        "[--console-only] [--requests N] [--search-days N,N...] [--pdf-only] [--pdf-days N,N...]";
    for (const char *name :
         {"--agent", "--simulator", "--writer", "--runs", "--idle", "--failures", "--launches",
          "--seed", "--agent-network-interval", "--requests", "--search-days", "--pdf-days"})
        syntax.options.push_back({name, true, ""});
    syntax.options.push_back({"--console-only", false, ""});
    syntax.options.push_back({"--pdf-only", false, ""});
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

    QCoreApplication app(argc, argv);
    Options options;
    QString bad;
    if (!parse(app.arguments(), options, &bad))
        return commandLineError(syntax, "missing or bad value for '" + bad.toStdString() + "'");
    return Bench(options).run();
}
