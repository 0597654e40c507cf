#pragma once

#include "BoundChildProcess.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QTimer;

// One real agent in a private data root, with what an end-to-end test needs
// around it: settings files written before the start, a stub OS shutdown that
// records its calls, the UPS simulator on a pseudo-terminal, and readers of
// the event log. Everything lives under the root and goes with the fixture.
class AgentFixture
{
public:
    using Values = QList<QPair<QString, QString>>;

    struct Event
    {
        QDateTime time;
        int id = 0;
        QString detail;
    };

    // Makes the root and points this process's VYX_ROOT at it too, so the
    // settings paths come from the same helpers the agent uses.
    AgentFixture();
    ~AgentFixture();
    AgentFixture(const AgentFixture &) = delete;
    AgentFixture &operator=(const AgentFixture &) = delete;

    bool isValid() const { return dir.isValid(); }
    QString root() const { return dir.path(); }
    // The first file of that name anywhere under the root; "" when none.
    QString findFile(const QString &name) const;
    // An absolute system path as the agent sees it under the root.
    QString rooted(const QString &absolute) const { return root() + absolute; }
    QString iniDir() const;

    // Writes a whole settings file: "[section]", then one "key=value" a line.
    bool writeSettings(const QString &fileName, const QString &section, const Values &values) const;
    // The value of the first "key=" line of a settings file; "" when none.
    QString iniValue(const QString &fileName, const QString &key) const;

    // A port no other test takes, free for TCP and UDP (ReservedPort.h).
    static quint16 freeTcpPort();
    // What a console needs of the agent: its console server on the loopback
    // interface at agentPort, and a stand-alone agent network on private
    // ports. An entry of networkSetting replaces the default of the same key in
    // SystemInfoNetworkSetting.ini, or is added; remoteAgent entries are added
    // to RemoteAgent.ini.
    bool writeConsoleSettings(quint16 agentPort, const Values &networkSetting = {},
                              const Values &remoteAgent = {}) const;

    // $VYX_ROOT/sbin/shutdown: appends its arguments, blank-separated, as one
    // line of shutdownCalls() and the wall-clock time of the call to
    // shutdownCallTimes(), then waits hangSeconds and exits with exitStatus.
    // Its process id is in shutdownStubPid() while it waits.
    bool installShutdownStub(int exitStatus = 0, int hangSeconds = 0) const;
    qint64 shutdownStubPid() const;
    QStringList shutdownCalls() const;
    QList<QDateTime> shutdownCallTimes() const;

    // An environment variable for the agent process alone (not for the
    // programs the fixture runs beside it), from its next start on.
    void setAgentEnvironment(const QString &name, const QString &value);

    // Makes the next start run the agent with a wall clock the test steps
    // (libfaketime; the monotonic clock is left alone, as NTP leaves it);
    // false when the library is not installed.
    bool useSteppableClock();
    // Moves the agent's wall clock by seconds; it sees the step within a
    // second.
    bool stepClock(qint64 seconds);
    // The agent's wall clock now, and its distance from this process's.
    QDateTime agentNow() const { return QDateTime::currentDateTime().addMSecs(clockOffsetMs); }
    qint64 agentClockOffsetMs() const { return clockOffsetMs; }

    // Keeps each line of the agent's output that contains one of the
    // markers, stamped with the agent's clock when this process saw it; the
    // output is looked at while the event loop runs.
    void stampOutputLines(const QStringList &markers);
    QStringList stampedLines() const { return stamped; }
    QList<QDateTime> stampedTimes() const { return stampTimes; }
    // The agent's main thread: its schedstat (time on the processor, time
    // waiting for it, slices) and where it sleeps in the kernel (wchan).
    QString mainThreadState() const;
    // Both of the above, for a failure's message.
    QString timingReport() const;

    // Starts the agent and waits until its start event 1003 is in the log
    // (a restart: one more 1003 than before). When it is not, startFailure()
    // says why: the agent's exit, the events missing, its last output; the
    // agent's threads meanwhile and its diagnostic log's last lines go to
    // standard error.
    bool startAgent();
    QString startFailure() const { return startFailed; }
    // How long a start waits for 1003 (10 s unless set), leaving out the
    // time the agent's main thread waited for a processor: a start's own
    // waits (a helper a killed agent left, which it gives 2 s to go; the
    // retarder's next tick; the log writer's flush, which the agent itself
    // gives 10 s) fit in it, the load of a busy machine does not.
    void setStartBoundMs(int ms) { startBoundMs = ms; }
    // Makes the next start run the agent with a pseudo-terminal as its
    // controlling terminal (under util-linux script), as when started from
    // a shell; agentPid() is then the launcher's, the agent its child.
    void runAgentWithTerminal() { withTerminal = true; }
    // "Sentrel --stop" from a second process; the agent's exit code once it
    // has quit, or -1 when it did not quit in time (it is killed then) or
    // crashed. stopFailure() then says which, with the agent's threads
    // meanwhile and its diagnostic log's last lines.
    int stopAgent();
    // SIGTERM, as systemd stops the agent; its exit code as stopAgent's.
    int terminateAgent();
    QString stopFailure() const { return stopFailed; }
    // Ends the agent at once with SIGKILL, as a crash would.
    void killAgent();
    bool agentRunning() const;
    qint64 agentPid() const;
    // What the agent wrote to its standard output and error so far.
    QByteArray agentOutput() const;
    // What the agent wrote to its diagnostic logs ("QLog_Sentrel_*.log") so far.
    QString diagnosticLog() const;

    // Starts the simulator with a scenario of tools/upssim/scenarios (a name
    // such as "mains-fails.scn") or a file path; returns the slave path of its
    // pseudo-terminal, or "" when it did not start. Its report lines are read
    // with simulatorLines(), each with the time it arrived.
    QString startSimulator(const QString &scenario);
    // Makes the next simulator take "at" statements on its standard input
    // (upssim --stdin), sent with simulatorCommand().
    void acceptSimulatorCommands() { simCommands = true; }
    // Makes the next simulator stamp its reports itself (upssim --times):
    // simulatorTimes() are then the UPS's own times of what it did, not
    // when this process read them.
    void stampSimulatorReports() { simStamps = true; }
    // One statement such as "at 0 mains off"; false when it was not written.
    bool simulatorCommand(const QByteArray &line);
    // What the simulated UPS answers to a command of its protocol now ("at 0
    // query"), "" when it said nothing; needs acceptSimulatorCommands().
    QString upsAnswer(const QString &command);
    QStringList simulatorLines() const { return simLines; }
    QList<QDateTime> simulatorTimes() const { return simTimes; }
    // Reads what the simulator has reported since the last call.
    void pollSimulator();
    void stopSimulator();
    // A shipped scenario with further statements after it, as a file in the
    // root; "" when it could not be written.
    QString scenarioCopy(const QString &name, const QByteArray &extra) const;
    // Installs the UPS library's data files, lists the simulator's port in its
    // device file and makes the agent search that port, polling every second.
    bool useSimulatorPort(const QString &slave) const;
    // Further [UPS_PARAM] entries of UPSParam.ini for the next
    // useSimulatorPort (for example a short data-log interval); one of a
    // default's key replaces it.
    void addUpsParams(const Values &values) { upsParams += values; }
    // The shutdown sequence's times in seconds: the countdown after a power
    // failure, the start delay, the wait for external commands, and the time
    // after which the UPS stops its outlets; the UPS is ordered to stop. The
    // OS is given 10 s: the UPS's remaining backup time is measured against
    // the whole sequence, and a longer one would end a short battery's run
    // with a shutdown of its own.
    bool writeShutdownTimes(int countdown, int startDelay, int externalWait, int outletA) const;

    // The simulator with the scenario, its port as the agent's UPS port, the
    // stub OS shutdown, then the agent.
    bool startWithSimulator(const QString &scenario);

    // Every entry of the event log's day files since the fixture was made.
    QList<Event> events() const;
    QList<int> eventIds() const;
    // The first entry with the id (after the first entry with the id after,
    // when that is not 0), or one with id 0 when there is none.
    Event firstEvent(int id, int after = 0) const;
    // True once firstEvent(id, after) exists; false after timeoutMs.
    bool waitForEvent(int id, int timeoutMs, int after = 0) const;

    // What happened when, for a failure's message: the event log, the UPS's
    // reports (the commands it received left out) and the OS shutdown's
    // calls, each with its time, then the end of the agent's output.
    QString timeline() const;
    // The index of the first line that starts with prefix; -1 when none.
    static int indexOfPrefix(const QStringList &lines, const QString &prefix);

    // The ids of wanted in the order of their first entry in logged; ids never
    // logged are left out.
    static QList<int> firstAppearances(const QList<int> &logged, const QList<int> &wanted);

private:
    QTemporaryDir dir;
    QDate firstDay;
    int startBoundMs = 10000;
    QString startFailed;
    QString stopFailed;
    BoundChildProcess agent;
    std::unique_ptr<BoundChildProcess> simulator;
    bool simCommands = false;
    bool simStamps = false;
    bool withTerminal = false;
    Values upsParams;
    QByteArray simPending;
    QStringList simLines;
    QList<QDateTime> simTimes;
    QString fakeTimeFile;
    qint64 clockOffsetMs = 0;
    std::unique_ptr<QTimer> outputPoll;
    QStringList outputMarkers;
    qint64 outputRead = 0;
    QByteArray outputPending;
    QStringList stamped;
    QList<QDateTime> stampTimes;
    void readOutput();
    // Waits for the agent to quit after it was asked how; its exit code, or
    // -1 with stopFailed set.
    int awaitExit(const QString &asked);
    QProcessEnvironment environment() const;
};
