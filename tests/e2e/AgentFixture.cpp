/*
 * Runs the agent as a child process under a temporary root directory and lets a test judge it by
 * what it leaves there. Settings, device files and a stub for the system's shutdown command are
 * written under that root first, because the agent starts with them in place; a simulator process
 * can play the UPS on a serial line. Starting, stopping and waiting work by polling the event log,
 * while the simulator's reports, the stub's calls and the marked output lines are collected with
 * their times. A start or stop that fails leaves its cause in a string for the test's message. The
 * VYX_ROOT variable ties it together: the child gets it in its environment, and this process sets
 * it for its own path lookups.
 */
#include "AgentFixture.h"
#include "AgentThreadsSampler.h"

#include <QDirIterator>

#include "CommonDirUtils.h"
#include "ReservedPort.h"
#include "WaitUntil.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>

// A test may run the agent with fakes of its own in the same process.
#ifndef AGENT_UNDER_TEST
#define AGENT_UNDER_TEST SENTREL_PROGRAM
#endif

// Debian's libfaketime, for the tests that step the agent's wall clock.
#ifndef FAKETIME_LIBRARY
#define FAKETIME_LIBRARY "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
#endif

namespace {
// A killed process ends, but only once the kernel lets it: one blocked in a
// write to a busy disk ends when that write does.
constexpr int kKilledBoundMs = 60000;
// A stop's own waits (the log writer's flush of at most 10 s, a job's helper
// ended and reaped, the stop channel's close) fit in it with room for a busy
// machine.
constexpr int kStopBoundMs = 30000;
// A start that never logs 1003 is ended this long after it began however
// long it waited for a processor.
constexpr int kStartGuardMs = 120000;
const char kDeviceFile[] = "/usr/local/bin/KAVEX/VYX/1.0/KavexUPSDevices.conf";

// Creates the missing directories and replaces any earlier content. A short write counts as
// failure, so true means that the whole content was accepted and the mode was set.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        return false;
    // Closed before the mode is set: Linux refuses to execute a file that is still open for
    // writing, and the shutdown stub becomes executable here.
    file.close();
    return file.setPermissions(permissions);
}

// A file that does not exist yet reads as no lines, so callers can poll for it without a check of
// their own. Empty lines are dropped, which also removes the empty piece after the last newline.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// How long the process's main thread has waited for a processor, from its
// scheduler statistics; 0 when they cannot be read.
qint64 processorWaitMs(qint64 pid)
{
    QFile stats(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the time spent runnable but waiting, in nanoseconds: "5000000 120000000
    // 42" gives 120 ms. A missing field converts to 0.
    return stats.readAll().split(' ').value(1).toLongLong() / 1000000;
}

QString lastLines(const QString &text, int count)
{
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    // With 50 lines and a count of 20 this takes from index 30 on; with fewer lines than the
    // count, the maximum keeps the start at 0 and all of them are returned.
    return lines.mid(std::max(0, int(lines.size()) - count)).join('\n');
}
} // namespace

// The day of construction is kept because events() reads the log's day files from it onwards, so a
// test that runs over midnight still sees the earlier file.
AgentFixture::AgentFixture() : dir("/tmp/vyxe2eXXXXXX"), firstDay(QDate::currentDate())
{
    qputenv("VYX_ROOT", root().toLocal8Bit());
    agent.setProcessEnvironment(environment());
    agent.setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file, with standard error merged into it, so the agent cannot block on a
    // full pipe while the test is busy, and the text can still be read after the agent has ended.
    agent.setStandardOutputFile(root() + "/agent.out");
    // The system's time zone, where the agent looks for it under the root.
    const QString zone = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    QDir().mkpath(rooted("/etc"));
    // When /etc/localtime is itself a symbolic link, the new link names its target; a plain file
    // has no target, so the link then points at /etc/localtime itself.
    QFile::link(zone.isEmpty() ? QStringLiteral("/etc/localtime") : zone, rooted("/etc/localtime"));
    // Off the network unless a test sets up agent discovery itself; even then
    // a broadcast stays on loopback.
    writeSettings("RemoteAgent.ini", "RemoteAgentSetting",
                  {{"COMMUNICATION_LEVEL", "2"}, {"BROADCAST_ADDRESS", "127.255.255.255"}});
}

// The processes are ended and waited for here, before the members that hold their state are
// destroyed. An agent still running is killed without a clean stop; a test that cares about the
// stop must ask for it earlier.
AgentFixture::~AgentFixture()
{
    stopSimulator();
    if (agent.state() != QProcess::NotRunning) {
        agent.kill();
        agent.waitForFinished(kKilledBoundMs);
    }
    qunsetenv("VYX_ROOT");
}

// Built afresh on each call from this process's environment, so the agent and the "--stop" helper
// get the same root and the same clock. Variables added with setAgentEnvironment() are not part of
// it.
QProcessEnvironment AgentFixture::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", root());
    if (!fakeTimeFile.isEmpty()) {
        env.insert("LD_PRELOAD", QStringLiteral(FAKETIME_LIBRARY));
        env.insert("FAKETIME_TIMESTAMP_FILE", fakeTimeFile);
        // The library rereads the offset file once its cached value is a second old, so a step can
        // take about that long to reach the agent. The monotonic clock stays real, and timeouts
        // measured with it do not jump.
        env.insert("FAKETIME_CACHE_DURATION", "1");
        env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        // File times stay real: only the clock is stepped.
        env.insert("NO_FAKE_STAT", "1");
    }
    return env;
}

// Call it before startAgent(), since a preloaded library takes effect only when a program is
// started. False when the library is not installed or the offset file cannot be written.
bool AgentFixture::useSteppableClock()
{
    if (!QFile::exists(QStringLiteral(FAKETIME_LIBRARY)))
        return false;
    // The name is set before the first step because stepClock() refuses to work without it, and
    // environment() adds the preload only when it is there.
    fakeTimeFile = root() + "/faketime.rc";
    clockOffsetMs = 0;
    if (!stepClock(0))
        return false;
    // This replaces the agent's whole environment, so setAgentEnvironment() has to come after it
    // or its variables are lost.
    agent.setProcessEnvironment(environment());
    return true;
}

// Steps add up, and the file holds their sum relative to the real time. From 0, a step of 3600
// writes "+3600"; a further step of -7200 gives 3600 - 7200 and writes "-3600".
bool AgentFixture::stepClock(qint64 seconds)
{
    if (fakeTimeFile.isEmpty())
        return false;
    // Replaced whole: the library never reads half a file.
    QSaveFile file(fakeTimeFile);
    const qint64 offset = clockOffsetMs / 1000 + seconds;
    // The sign makes the value an offset from the real time. Negative numbers bring their own, so
    // only zero and positive ones get a plus.
    const QByteArray text = (offset < 0 ? "" : "+") + QByteArray::number(offset) + "\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    // Updated only after the commit, so a failed write leaves the remembered offset equal to the
    // one in the file.
    clockOffsetMs = offset * 1000;
    return true;
}

// A second call only changes the markers; the timer is made once. It fires only while this thread
// runs its event loop, as in QTest::qWait(), so a stamp can be late by the poll interval or by
// however long the test blocked. Lines already read are not searched again for new markers.
void AgentFixture::stampOutputLines(const QStringList &markers)
{
    outputMarkers = markers;
    if (!outputPoll) {
        outputPoll = std::make_unique<QTimer>();
        outputPoll->setInterval(20);
        QObject::connect(outputPoll.get(), &QTimer::timeout, [this] { readOutput(); });
        outputPoll->start();
    }
}

void AgentFixture::readOutput()
{
    QFile file(root() + "/agent.out");
    if (!file.open(QIODevice::ReadOnly) || file.size() <= outputRead || !file.seek(outputRead))
        return;
    const QByteArray more = file.readAll();
    // Counts the bytes consumed so far, so the next poll seeks past them and reads only what was
    // added since.
    outputRead += more.size();
    outputPending += more;
    // Taken once per poll: the lines found in one read share a time, on the agent's clock, so that
    // they compare with its own log.
    const QDateTime now = agentNow();
    const QString at = now.toString("hh:mm:ss.zzz");
    int end;
    // Only whole lines are taken. If the bytes read so far are "ab\ncd", "ab" is examined now and
    // "cd" waits in the buffer for its newline.
    while ((end = outputPending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(outputPending.left(end));
        outputPending.remove(0, end + 1);
        for (const QString &marker : outputMarkers) {
            if (line.contains(marker)) {
                stamped << at + " " + line;
                stampTimes << now;
                // A line holding several markers is stamped once, which keeps one time per stamped
                // line.
                break;
            }
        }
    }
}

QString AgentFixture::mainThreadState() const
{
    const qint64 pid = agentPid();
    QString state;
    for (const char *name : {"schedstat", "wchan"}) {
        // On Linux the main thread's id equals the process id, hence the same number twice in the
        // path. "wchan" names the kernel function the thread sleeps in, which helps to tell a
        // blocked agent from a busy one.
        QFile file(QString("/proc/%1/task/%1/%2").arg(pid).arg(name));
        state += QString(name) + ": " +
                 (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed())
                                                 : QString("(unreadable)")) +
                 "\n";
    }
    return state;
}

QString AgentFixture::timingReport() const
{
    return "agent clock " + agentNow().toString("hh:mm:ss.zzz") + "\n" + stamped.join('\n') +
           "\nmain thread " + mainThreadState();
}

QString AgentFixture::iniDir() const
{
    // Several fixtures may live in one test, each with its own root.
    const QByteArray current = qgetenv("VYX_ROOT");
    // The variable is this fixture's only around the lookup and then gets its former value back,
    // so another fixture in the same test keeps its own root.
    qputenv("VYX_ROOT", root().toLocal8Bit());
    const QString dir = QString::fromStdString(CommonDirUtils::instance()->getIniDir());
    qputenv("VYX_ROOT", current);
    return dir;
}

// Writes the whole file with this one section. An earlier file of the same name is replaced, not
// merged, so a caller must pass all the keys it wants to keep.
bool AgentFixture::writeSettings(const QString &fileName, const QString &section,
                                 const Values &values) const
{
    QByteArray text = "[" + section.toUtf8() + "]\n";
    for (const auto &value : values)
        text += value.first.toUtf8() + "=" + value.second.toUtf8() + "\n";
    return writeFile(iniDir() + "/" + fileName, text,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Takes the first line that begins with the key and an equals sign, whatever its section. For
// "TCP_PORT=5000" and the key "TCP_PORT" it cuts 8 + 1 characters and returns "5000"; the sign in
// the comparison keeps "TCP_PORT2=" from matching. An empty result can mean no file, no key or an
// empty value.
QString AgentFixture::iniValue(const QString &fileName, const QString &key) const
{
    QFile ini(iniDir() + "/" + fileName);
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (const QByteArray &line : ini.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(key + "="))
            return text.mid(key.size() + 1);
    }
    return QString();
}

// Returns the first match in directory order, which is not sorted, so the name should be unique
// under the root. An empty string means that nothing matched.
QString AgentFixture::findFile(const QString &name) const
{
    QDirIterator found(root(), {name}, QDir::Files, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

quint16 AgentFixture::freeTcpPort()
{
    return ReservedPort::take();
}

bool AgentFixture::writeConsoleSettings(quint16 agentPort, const Values &networkSetting,
                                        const Values &remoteAgent) const
{
    Values network = {{"AGENT_PORT", QString::number(agentPort)},
                      {"IS_BROADCAST", "0"},
                      {"IS_BLOCK_REMOTE_ACCESS", "0"},
                      {"DATA_UPDATE_TIME", "30"},
                      {"LOGOUT_TIME", "30"},
                      {"VERSION", "1.0.0"}};
    // A given entry replaces the default of the same key in place, and an unknown key is appended,
    // so the section holds no key twice. Passing LOGOUT_TIME as "5" changes that one line and
    // leaves the other defaults.
    for (const auto &entry : networkSetting) {
        const auto same = std::find_if(network.begin(), network.end(),
                                       [&](const auto &e) { return e.first == entry.first; });
        if (same == network.end())
            network << entry;
        else
            same->second = entry.second;
    }
    // The file written from this replaces the constructor's RemoteAgent.ini, so its
    // BROADCAST_ADDRESS is gone unless remoteAgent brings one.
    Values agentNetwork = Values{{"COMMUNICATION_LEVEL", "2"}} + remoteAgent;
    agentNetwork << qMakePair(QStringLiteral("TCP_PORT"), QString::number(freeTcpPort()))
                 << qMakePair(QStringLiteral("UDP_PORT"), QString::number(freeTcpPort()));
    return writeSettings("NetworkSettings.ini", "NETWORK", {{"NIC_NAME", "lo"}}) &&
           writeSettings("SystemInfoNetworkSetting.ini", "NETWORK_SETTING", network) &&
           writeSettings("RemoteAgent.ini", "RemoteAgentSetting", agentNetwork);
}

// Puts a shell script where the agent, under its root, finds the shutdown command. It records its
// calls in files named after its own path and shuts nothing down.
bool AgentFixture::installShutdownStub(int exitStatus, int hangSeconds) const
{
    // The arguments first, the time last: a call whose time is read has its
    // arguments on the disk as well (see shutdownCalls).
    QByteArray script = "#!/bin/sh\n"
                        "echo $$ > \"$0.pid\"\n"
                        "echo \"$*\" >> \"$0.calls\"\n"
                        "date +%s%3N >> \"$0.times\"\n";
    // The sleep follows the records, so a call that hangs can already be seen by the test, and its
    // process id can be used to check whether the agent ended it.
    if (hangSeconds > 0)
        script += "sleep " + QByteArray::number(hangSeconds) + "\n";
    script += "exit " + QByteArray::number(exitStatus) + "\n";
    return writeFile(rooted("/sbin/shutdown"), script,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The script overwrites this file on a call, so it names the latest one; 0 means that the stub has
// not been called.
qint64 AgentFixture::shutdownStubPid() const
{
    const QStringList lines = readLines(rooted("/sbin/shutdown.pid"));
    return lines.isEmpty() ? 0 : lines.first().toLongLong();
}

QStringList AgentFixture::shutdownCalls() const
{
    // Only the calls whose time is written too, so that a test that waited
    // for either list reads the other just as long.
    const int timed = readLines(rooted("/sbin/shutdown.times")).size();
    return readLines(rooted("/sbin/shutdown.calls")).mid(0, timed);
}

QList<QDateTime> AgentFixture::shutdownCallTimes() const
{
    QList<QDateTime> times;
    for (const QString &line : readLines(rooted("/sbin/shutdown.times")))
        times << QDateTime::fromMSecsSinceEpoch(line.toLongLong());
    return times;
}

// Takes effect at the agent's next start; a running process keeps the environment it was started
// with.
void AgentFixture::setAgentEnvironment(const QString &name, const QString &value)
{
    QProcessEnvironment env = agent.processEnvironment();
    env.insert(name, value);
    agent.setProcessEnvironment(env);
}

// True once the log holds one more start event than before, not merely once the process exists. On
// failure startFailed holds the cause and standard error gets the longer picture.
bool AgentFixture::startAgent()
{
    // A restart waits for its own start event, not an earlier agent's.
    const int started = eventIds().count(1003);
    // The script tool gives the agent a terminal, and its "-e" option hands on the agent's exit
    // status. The process followed is then script itself, so agentPid() is script's. A quote in
    // the path is closed, escaped and reopened: it's becomes 'it'\''s'.
    if (withTerminal) {
        const QString program = QStringLiteral(AGENT_UNDER_TEST);
        // script runs the command through the shell: the path is quoted.
        agent.start(
            QStringLiteral("script"),
            {"-q", "-e", "-c", "'" + QString(program).replace("'", "'\\''") + "'", "/dev/null"});
    } else {
        agent.start(AGENT_UNDER_TEST, QStringList());
    }
    startFailed.clear();
    if (!agent.waitForStarted(5000)) {
        startFailed = QStringLiteral("the agent did not start: ") + agent.errorString();
        return false;
    }
    // What each of the agent's threads does while the start is pending, for
    // a start that runs out of time.
    AgentThreadsSampler threads(agent.processId(), 200);
    threads.start();
    QElapsedTimer waited;
    waited.start();
    const qint64 pid = agent.processId();
    const qint64 waitedBefore = processorWaitMs(pid);
    // Compared with the count taken before the start: if a previous run left one such event, the
    // loop goes on until there are two.
    while (eventIds().count(1003) <= started) {
        const bool ended = agent.state() == QProcess::NotRunning;
        // The time the agent waited for a processor is the machine's load,
        // not its start's.
        const qint64 own = waited.elapsed() - (processorWaitMs(pid) - waitedBefore);
        if (ended || own > startBoundMs || waited.hasExpired(kStartGuardMs)) {
            threads.stop();
            // The cause first: a failure's message is cut after about 1 KB.
            QStringList seen;
            for (int id : eventIds())
                seen << QString::number(id);
            startFailed =
                (ended ? QStringLiteral("the agent ended (%1 %2) before its start event 1003")
                             .arg(agent.exitStatus() == QProcess::NormalExit
                                      ? QStringLiteral("exit status")
                                      : QStringLiteral("crashed, status"))
                             .arg(agent.exitCode())
                       : QStringLiteral("no start event 1003 in the event log %1 ms after the "
                                        "start, %2 ms of them waiting for a processor")
                             .arg(waited.elapsed())
                             .arg(processorWaitMs(pid) - waitedBefore)) +
                QStringLiteral("; events on the disk: %1; the agent's last output: ")
                    .arg(seen.isEmpty() ? QStringLiteral("none")
                                        : seen.mid(seen.size() - 12).join(' ')) +
                QString::fromUtf8(agentOutput().right(600));
            // Whole on standard error, as a failure's message is cut.
            qWarning().noquote() << "The agent's start failed:" << startFailed
                                 << "\nIts threads meanwhile:\n"
                                 << threads.picture() << "\nIts diagnostic log's last lines:\n"
                                 << lastLines(diagnosticLog(), 20);
            return false;
        }
        // Waits with the event loop running, so output lines and simulator reports are still
        // collected and stamped during the start.
        QTest::qWait(20);
    }
    return true;
}

// Asks through a second run of the program with "--stop", but the value returned is the exit code
// of the agent itself, or -1 with stopFailed set.
int AgentFixture::stopAgent()
{
    stopFailed.clear();
    QProcess stopper;
    stopper.setProcessEnvironment(environment());
    stopper.setStandardOutputFile(QProcess::nullDevice());
    stopper.start(AGENT_UNDER_TEST, QStringList{"--stop"});
    // A helper that hangs is killed after 10 seconds and then reaped. Its own result is not
    // judged, since the agent's exit decides.
    if (!stopper.waitForFinished(10000))
        stopper.kill();
    stopper.waitForFinished();
    return awaitExit(QStringLiteral("\"--stop\""));
}

int AgentFixture::terminateAgent()
{
    stopFailed.clear();
    // This check must come before the signal: QProcess gives the process id 0 when nothing runs,
    // and kill() with 0 signals the caller's whole process group, the test included.
    if (agent.state() == QProcess::NotRunning) {
        stopFailed = QStringLiteral("the agent was not running when SIGTERM was to be sent");
        return -1;
    }
    ::kill(pid_t(agent.processId()), SIGTERM);
    return awaitExit(QStringLiteral("SIGTERM"));
}

// Waits for the exit that the caller has already requested; the argument only names that request
// in the message. A normal exit status on Unix lies between 0 and 255, so -1 cannot be confused
// with one.
int AgentFixture::awaitExit(const QString &asked)
{
    AgentThreadsSampler threads(agent.processId(), 200);
    threads.start();
    QElapsedTimer waited;
    waited.start();
    const bool quit = agent.waitForFinished(kStopBoundMs);
    threads.stop();
    if (quit && agent.exitStatus() == QProcess::NormalExit)
        return agent.exitCode();
    // The cause first: a failure's message is cut after about 1 KB.
    stopFailed =
        quit ? QStringLiteral("the agent crashed %1 ms after %2").arg(waited.elapsed()).arg(asked)
             : QStringLiteral("the agent did not quit within %1 ms of %2 (killed then)")
                   .arg(kStopBoundMs)
                   .arg(asked);
    // Read before the kill below, so the lines show how far a hanging stop had come.
    const QString diagnostics = lastLines(diagnosticLog(), 20);
    if (!quit) {
        agent.kill();
        agent.waitForFinished(kKilledBoundMs);
    }
    stopFailed +=
        QStringLiteral("; the agent's last output: ") + QString::fromUtf8(agentOutput().right(600));
    // Whole on standard error, as a failure's message is cut.
    qWarning().noquote() << "The agent's stop failed:" << stopFailed << "\nIts threads meanwhile:\n"
                         << threads.picture() << "\nIts diagnostic log's last lines:\n"
                         << diagnostics;
    return -1;
}

// SIGKILL gives the agent no chance to flush or tidy up, so what a later start finds on the disk
// is what a sudden end leaves.
void AgentFixture::killAgent()
{
    agent.kill();
    agent.waitForFinished(kKilledBoundMs);
}

bool AgentFixture::agentRunning() const
{
    return agent.state() != QProcess::NotRunning;
}

qint64 AgentFixture::agentPid() const
{
    return agent.processId();
}

QByteArray AgentFixture::agentOutput() const
{
    QFile file(root() + "/agent.out");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Joins the matching log files in the order the directory lists them, which need not be by age.
QString AgentFixture::diagnosticLog() const
{
    QString text;
    QDirIterator logs(rooted(QStringLiteral("/var/lib/KAVEX/VYX/1.0/LOG")),
                      {QStringLiteral("QLog_Sentrel_*.log")}, QDir::Files);
    while (logs.hasNext()) {
        QFile file(logs.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Returns the path of the serial line's slave side, which useSimulatorPort() needs, or an empty
// string when the simulator does not start or prints nothing within 5 seconds. The flags for
// commands and stamps are read here, so a test has to set them beforehand.
QString AgentFixture::startSimulator(const QString &scenario)
{
    stopSimulator();
    simulator = std::make_unique<BoundChildProcess>();
    simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each report is stamped when it arrives, not when a test looks.
    QObject::connect(simulator.get(), &QProcess::readyReadStandardOutput,
                     [this] { pollSimulator(); });
    const QString path =
        QFileInfo(scenario).isAbsolute() ? scenario : QString(SCENARIO_DIR "/") + scenario;
    // The options are put in front of the scenario: with both wanted, the arguments are "--times",
    // "--stdin" and then the path.
    QStringList arguments{path};
    if (simCommands)
        arguments.prepend("--stdin");
    if (simStamps)
        arguments.prepend("--times");
    simulator->start(UPSSIM_PROGRAM, arguments);
    if (!simulator->waitForStarted(5000))
        return QString();
    QElapsedTimer waited;
    waited.start();
    while (simLines.isEmpty() && !waited.hasExpired(5000) &&
           simulator->state() == QProcess::Running) {
        simulator->waitForReadyRead(100);
        pollSimulator();
    }
    if (simLines.isEmpty())
        return QString();
    // The first line names the slave side; only the reports after it count.
    const QString port = simLines.takeFirst();
    // simLines and simTimes are matched by index, so an entry removed from one has to go from the
    // other too.
    simTimes.removeFirst();
    return port;
}

// Works only if simCommands was set before the start, as the simulator is otherwise run without
// "--stdin". True means that the line was written, not that it has been carried out.
bool AgentFixture::simulatorCommand(const QByteArray &line)
{
    if (!simulator || simulator->state() != QProcess::Running)
        return false;
    const QByteArray text = line + '\n';
    return simulator->write(text) == text.size() && simulator->waitForBytesWritten(5000);
}

QString AgentFixture::upsAnswer(const QString &command)
{
    const QString prefix = "ANSWER " + command + " = ";
    // Only reports from this index on are searched, so an answer to an earlier query of the same
    // command is not taken for the new one.
    const int seen = simLines.size();
    if (!simulatorCommand("at 0 query " + command.toUtf8()))
        return QString();
    QString answer;
    waitUntil(
        [&] {
            for (int i = seen; i < simLines.size(); ++i) {
                if (simLines[i].startsWith(prefix)) {
                    answer = simLines[i].mid(prefix.size());
                    return true;
                }
            }
            return false;
        },
        15000, 20);
    // Still empty if no answer came within 15 seconds, which looks the same as an answer with no
    // text.
    return answer;
}

void AgentFixture::pollSimulator()
{
    if (!simulator)
        return;
    // Output can arrive in pieces; an unfinished line stays in the buffer until a later call
    // brings its newline.
    simPending += simulator->readAllStandardOutput();
    int end;
    // A stamped report starts with its milliseconds since the epoch; the
    // first line, the slave's path, has none.
    static const QRegularExpression stamped("^(\\d{10,}) (.*)$");
    while ((end = simPending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(simPending.left(end));
        const QRegularExpressionMatch match = stamped.match(line);
        // "1234567890123 COMMAND X" is stored as "COMMAND X" with the simulator's own time. A line
        // without a stamp gets its time of arrival, so both lists grow together either way.
        if (simStamps && match.hasMatch()) {
            simLines << match.captured(2);
            simTimes << QDateTime::fromMSecsSinceEpoch(match.captured(1).toLongLong());
        } else {
            simLines << line;
            simTimes << QDateTime::currentDateTime();
        }
        simPending.remove(0, end + 1);
    }
}

void AgentFixture::stopSimulator()
{
    if (!simulator)
        return;
    if (simulator->state() != QProcess::NotRunning) {
        simulator->terminate();
        if (!simulator->waitForFinished(5000)) {
            simulator->kill();
            simulator->waitForFinished(kKilledBoundMs);
        }
    }
    // Collects what the simulator wrote before it ended, which would be lost with the object. The
    // lists are kept, so a test can examine the reports after the stop.
    pollSimulator();
    simulator.reset();
}

QString AgentFixture::scenarioCopy(const QString &name, const QByteArray &extra) const
{
    QFile shipped(QString(SCENARIO_DIR "/") + name);
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    const QString path = root() + "/" + name;
    // The newline before the extra text keeps it from joining the last line of a shipped scenario
    // that does not end with one. The returned path is absolute, so startSimulator() uses it as it
    // stands.
    if (!writeFile(path, shipped.readAll() + "\n" + extra + "\n",
                   QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    return path;
}

// Writes the files that lead the agent to the simulator's serial line. It needs the path from
// startSimulator() and belongs before startAgent().
bool AgentFixture::useSimulatorPort(const QString &slave) const
{
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString programs = rooted("/usr/local/bin/KAVEX/VYX/1.0/");
    for (const char *name : {"KavexUPSModels.conf", "KavexUPSRanges.conf"}) {
        QFile source(QString(UPSLIB_DATA_DIR "/") + name);
        if (!source.open(QIODevice::ReadOnly) ||
            !writeFile(programs + name, source.readAll(), readable))
            return false;
    }
    // An added entry replaces the default of the same key.
    Values params{{"VERSION", "1.0.0"},
                  {"PARAM_DATA_COMSEARCH_TYPE", "1"},
                  {"PARAM_SEARCH_COM", "COM:" + slave},
                  {"PARAM_DATA_OBSERVE_TIMER_VALUE", "1000"}};
    // Entries a test put into upsParams win over the defaults above, for example a different
    // PARAM_DATA_OBSERVE_TIMER_VALUE; keys without a default are added at the end.
    for (const auto &added : upsParams) {
        const auto same = std::find_if(params.begin(), params.end(), [&](const auto &param) {
            return param.first == added.first;
        });
        if (same != params.end())
            same->second = added.second;
        else
            params << added;
    }
    return writeFile(programs + "KavexUPSDevices.conf",
                     "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n", readable) &&
           writeSettings("UPSParam.ini", "UPS_PARAM", params);
}

// One outlet time is written for A, B and C alike. Both files are replaced whole, so settings a
// test wrote to them earlier do not survive.
bool AgentFixture::writeShutdownTimes(int countdown, int startDelay, int externalWait,
                                      int outletA) const
{
    return writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                         {{"VERSION", "1.0.0"},
                          {"WAIT_TIME", QString::number(countdown)},
                          {"SHUTDOWN_DELAY_TIME", QString::number(startDelay)},
                          {"WAIT_EXTERNAL_CMD_TIME", QString::number(externalWait)},
                          {"SHUTDOWN_EXE_TIME", "10"}}) &&
           writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                         {{"VERSION", "1.0.0"},
                          {"UPS_AUTO_STOP", "1"},
                          {"CONCENT_A_OTHER_TIME", QString::number(outletA)},
                          {"CONCENT_B_OTHER_TIME", QString::number(outletA)},
                          {"CONCENT_C_OTHER_TIME", QString::number(outletA)}});
}

// Reads the day files again on each call, so the result is always what is on the disk now. Lines
// that do not have the form time, number, detail are skipped.
QList<AgentFixture::Event> AgentFixture::events() const
{
    static const QRegularExpression entry(
        "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}),(\\d+),(.*)$");
    const QString logDir = rooted("/var/lib/KAVEX/VYX/1.0/LOG");
    QList<Event> result;
    // A day either side when the agent's clock is stepped, as it may be over
    // midnight; otherwise only the days the agent ran, so that a day file a
    // test wrote beforehand is not read as the agent's.
    const int aside = fakeTimeFile.isEmpty() ? 0 : 1;
    QList<QDate> days;
    for (QDate day = firstDay.addDays(-aside); day <= QDate::currentDate().addDays(aside);
         day = day.addDays(1))
        days << day;
    // A stepped clock may stand on other days than this process's.
    if (!fakeTimeFile.isEmpty()) {
        // With the clock stepped ten days ahead, the range around today misses the agent's files,
        // so its own day and the days next to it are added unless already listed.
        const QDate agentDay = agentNow().date();
        for (int k = -1; k <= 1; ++k) {
            if (!days.contains(agentDay.addDays(k)))
                days << agentDay.addDays(k);
        }
        // Sorted as dates, not by file name: the names carry only month and day, so 31 December
        // would otherwise come after 1 January.
        std::sort(days.begin(), days.end());
    }
    for (const QDate &day : days) {
        // The fifth of January gives "eventlog0105.txt"; a day without a file adds nothing.
        const QString path = logDir + "/eventlog" + day.toString("MMdd") + ".txt";
        for (const QString &line : readLines(path)) {
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch())
                continue;
            Event event;
            event.time = QDateTime::fromString(match.captured(1), "yyyy-MM-dd hh:mm:ss.zzz");
            event.id = match.captured(2).toInt();
            event.detail = match.captured(3);
            result << event;
        }
    }
    return result;
}

QList<int> AgentFixture::eventIds() const
{
    QList<int> ids;
    for (const Event &event : events())
        ids << event.id;
    return ids;
}

AgentFixture::Event AgentFixture::firstEvent(int id, int after) const
{
    bool seenAfter = after == 0;
    for (const Event &event : events()) {
        // Tested before the marker below, so the event that opens the search is never its own
        // result. With 1003, 7, 1003 in the log, looking for 1003 after 1003 finds the last one.
        // With after at 0 the search covers the whole log.
        if (seenAfter && event.id == id)
            return event;
        if (event.id == after)
            seenAfter = true;
    }
    return Event();
}

bool AgentFixture::waitForEvent(int id, int timeoutMs, int after) const
{
    QElapsedTimer waited;
    waited.start();
    // firstEvent() returns a default Event when nothing matches, so the id is compared to tell a
    // hit. The log is read before the time is checked, so an event already there is found even
    // with a timeout of 0.
    while (firstEvent(id, after).id != id) {
        if (waited.hasExpired(timeoutMs))
            return false;
        QTest::qWait(50);
    }
    return true;
}

bool AgentFixture::startWithSimulator(const QString &scenario)
{
    const QString slave = startSimulator(scenario);
    // The order matters: the slave's path goes into the agent's settings, and the agent starts
    // last, when settings and stub are in place. The first step that fails ends the chain.
    return !slave.isEmpty() && useSimulatorPort(slave) && installShutdownStub() && startAgent();
}

// Merges the agent's events, the UPS reports and the shutdown calls into one text for a failure's
// message, leaving out the simulator's COMMAND reports.
QString AgentFixture::timeline() const
{
    QStringList lines;
    for (const Event &event : events())
        lines << event.time.toString("hh:mm:ss.zzz") + " event " + QString::number(event.id);
    for (int i = 0; i < simLines.size() && i < simTimes.size(); ++i) {
        if (!simLines[i].startsWith("COMMAND "))
            lines << simTimes[i].toString("hh:mm:ss.zzz") + " UPS " + simLines[i];
    }
    for (const QDateTime &call : shutdownCallTimes())
        lines << call.toString("hh:mm:ss.zzz") + " OS shutdown called";
    // The lines begin with a time of fixed width, so sorting them as text puts them in order of
    // time within one day. The agent's raw output is added afterwards and stays in its own order.
    lines.sort();
    return lines.join('\n') + '\n' + QString::fromUtf8(agentOutput().right(6000));
}

// Returns the index of the first match, or -1, so a test can compare the positions of two reports;
// it should rule out -1 first, as that sorts before any real index.
int AgentFixture::indexOfPrefix(const QStringList &lines, const QString &prefix)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

// Keeps the order of the log, not that of the wanted list, and drops repeats: 5, 3, 5, 9 with 3
// and 5 wanted gives 5, 3. An id that was never logged is simply absent.
QList<int> AgentFixture::firstAppearances(const QList<int> &logged, const QList<int> &wanted)
{
    QList<int> seen;
    for (int id : logged) {
        if (wanted.contains(id) && !seen.contains(id))
            seen << id;
    }
    return seen;
}
