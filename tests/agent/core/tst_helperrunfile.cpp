// A start ends the helpers a killed agent left, and only those: a process
// whose pid, start time, program and boot are all the recorded ones, while
// the agent that recorded it no longer runs.

#include "HelperRunFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Says whose identity, if anyone's, stands in the list's "agent" line.
enum Agent
{
    DeadAgent,
    LiveAgent,
    NoAgent
};

// Names the one recorded value a row falsifies, so that a helper left running can be put down to
// that value alone.
enum Change
{
    Unchanged,
    OtherStartTime,
    OtherProgram,
    OtherBoot
};

// Builds one record as the list file holds it: kind, pid, start ticks and program, parted by
// single spaces, such as "helper 4321 98765 /usr/bin/sleep". The program is filled in last, so a
// percent sign in its path is not taken for a placeholder.
QString line(const char *kind, const HelperRunFile::Identity &who)
{
    return QStringLiteral("%1 %2 %3 %4\n")
        .arg(QLatin1String(kind))
        .arg(who.pid)
        .arg(who.startTicks)
        .arg(who.program);
}

// The sleep of 300 seconds outlasts the waits in these tests, so an early end means that something
// killed it. Once this returns true the process has a valid pid to record.
bool startSleep(QProcess *process)
{
    process->start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    return process->waitForStarted(10000);
}

} // namespace

class TestHelperRunFile : public QObject
{
    Q_OBJECT

private slots:
    void leftHelper_data();
    void leftHelper();
    void recordsRunningHelpers();
    void foreignFileIsSetAside_data();
    void foreignFileIsSetAside();
};

// The enums travel as int because a test data column needs a type known to the meta-type system.
void TestHelperRunFile::leftHelper_data()
{
    QTest::addColumn<int>("agent");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("ended");

    QTest::newRow("helper of a dead agent") << int(DeadAgent) << int(Unchanged) << true;
    QTest::newRow("helper without a recorded agent") << int(NoAgent) << int(Unchanged) << true;
    QTest::newRow("pid taken by a later process") << int(DeadAgent) << int(OtherStartTime) << false;
    QTest::newRow("pid taken by another program") << int(DeadAgent) << int(OtherProgram) << false;
    QTest::newRow("recorded before a reboot") << int(DeadAgent) << int(OtherBoot) << false;
    QTest::newRow("its agent still runs") << int(LiveAgent) << int(Unchanged) << false;
}

// Writes a list by hand around a real sleeping process, lets takeOver() act on it, then checks the
// process, the returned start kind and the file.
void TestHelperRunFile::leftHelper()
{
    QFETCH(int, agent);
    QFETCH(int, change);
    QFETCH(bool, ended);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess helper;
    QVERIFY(startSleep(&helper));
    HelperRunFile::Identity recorded;
    QVERIFY(HelperRunFile::identify(helper.processId(), &recorded));
    QVERIFY(recorded.program.endsWith(QLatin1String("sleep")));
    // One tick is enough: pid and program still match, so only the start time can spare the
    // process.
    if (change == OtherStartTime)
        recorded.startTicks += 1;
    if (change == OtherProgram)
        recorded.program = QStringLiteral("/usr/bin/zip");

    // A dead agent: a process that has ended; a live one: another process
    // than this one, as a second agent on the same data root is.
    QProcess other;
    HelperRunFile::Identity agentIdentity;
    if (agent == DeadAgent) {
        other.start(QStringLiteral("/bin/true"), QStringList());
        QVERIFY(other.waitForStarted(10000));
        // Filled in by hand while the process is still known, since processId() gives 0 once
        // QProcess has seen the end.
        agentIdentity =
            HelperRunFile::Identity{other.processId(), 1, QStringLiteral("/usr/sbin/Sentrel")};
        // Waiting also reaps the child; until then its pid would still exist as a zombie when
        // takeOver() looks for the agent.
        QVERIFY(other.waitForFinished(10000));
    } else if (agent == LiveAgent) {
        // The live agent needs its true identity, start time included, or it would count as a
        // later process that took the pid.
        QVERIFY(startSleep(&other));
        QVERIFY(HelperRunFile::identify(other.processId(), &agentIdentity));
    }

    QString boot = HelperRunFile::bootId();
    QVERIFY(!boot.isEmpty());
    if (change == OtherBoot)
        boot = QStringLiteral("00000000-0000-0000-0000-000000000000");
    QString text = QStringLiteral("boot ") + boot + QLatin1Char('\n');
    // Without an agent the line is left out altogether, not written with empty values.
    if (agent != NoAgent)
        text += line("agent", agentIdentity);
    text += line("helper", recorded);
    const QString path = dir.filePath(QStringLiteral("Sentrel.helpers"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the text to disk before takeOver() reads the same path.
    file.close();

    HelperRunFile runFile(path);
    QCOMPARE(runFile.takeOver(),
             agent == LiveAgent ? HelperRunFile::Start::Shared : HelperRunFile::Start::Alone);
    if (ended) {
        QVERIFY(helper.waitForFinished(10000));
        // QProcess reports CrashExit for a process ended by a signal; a sleep that ran out by
        // itself would give NormalExit.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(helper.state(), QProcess::Running);
        helper.kill();
        helper.waitForFinished(10000);
    }
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished(10000);
    }
    // A second agent leaves the first one's list as it was.
    file.open(QIODevice::ReadOnly);
    // The comparison works both ways: after a start that is alone, the text must differ from what
    // was planted.
    const QString after = QString::fromUtf8(file.readAll());
    QCOMPARE(after == text, agent == LiveAgent);
}

// The list holds this agent and the helpers that run, and no more once they
// have ended; nothing is recorded before the start took the list over.
void TestHelperRunFile::recordsRunningHelpers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sentrel.helpers"));
    QProcess helper;
    QVERIFY(startSleep(&helper));
    const QString pid = QString::number(helper.processId());
    HelperRunFile runFile(path);
    // The process is real and running, so only the missing takeOver() can keep this call from
    // creating the file.
    runFile.add(helper.processId());
    QVERIFY(!QFile::exists(path));

    QCOMPARE(runFile.takeOver(), HelperRunFile::Start::Alone);
    runFile.add(helper.processId());
    // Opens the file anew on each call to see its current content. A file that can't be opened
    // reads as empty.
    const auto read = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The space after the number keeps pid 12 from matching a line for pid 123.
    QVERIFY(read().contains(QStringLiteral("agent %1 ").arg(::getpid())));
    QVERIFY(read().contains(QStringLiteral("helper ") + pid + QLatin1Char(' ')));
    // The helper still runs here: its line goes because of this call, not because the process
    // ended.
    runFile.remove(helper.processId());
    QVERIFY(!read().contains(QStringLiteral("helper ")));
    // Shows that the check before it passed on a list that could be read, since an empty text
    // would have no helper either.
    QVERIFY(read().contains(QStringLiteral("agent ")));
    helper.kill();
    helper.waitForFinished(10000);
}

void TestHelperRunFile::foreignFileIsSetAside_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("link");

    const uint self = ::geteuid();
    QTest::newRow("writable by others") << self << 0666u << false;
    QTest::newRow("writable by the group") << self << 0620u << false;
    QTest::newRow("another user's") << 65534u << 0644u << false;
    // Owner and mode are in order here, so only the link itself can make the list foreign.
    QTest::newRow("a link to the agent's own file") << self << 0644u << true;
}

// A list that someone else could have written names a live process that is
// no helper: nothing is ended, the list is set aside with one log line, and
// the agent records itself in a list of its own.
void TestHelperRunFile::foreignFileIsSetAside()
{
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    QFETCH(bool, link);
    if (owner != ::geteuid() && ::geteuid() != 0)
        QSKIP("needs root to give the list to another user");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess victim;
    QVERIFY(startSleep(&victim));
    HelperRunFile::Identity named;
    QVERIFY(HelperRunFile::identify(victim.processId(), &named));
    // The record is true in every value and names no agent. In a list of the agent's own this
    // helper would be ended, as leftHelper() shows, so its survival rests on who could write the
    // file.
    const QString text = QStringLiteral("boot ") + HelperRunFile::bootId() + QLatin1Char('\n') +
                         line("helper", named);
    const QString path = dir.filePath(QStringLiteral("Sentrel.helpers"));
    // For the link row the text goes to another file, and the list's path becomes a link to it.
    const QString written = link ? dir.filePath(QStringLiteral("elsewhere")) : path;
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    // The mode is set explicitly because the umask limits what a newly created file gets.
    QCOMPARE(::chmod(QFile::encodeName(written).constData(), mode), 0);
    if (owner != ::geteuid())
        QCOMPARE(::chown(QFile::encodeName(written).constData(), owner, owner), 0);
    if (link)
        QVERIFY(QFile::link(written, path));

    // Must come before takeOver(). It also demands the message: the test fails if no such warning
    // appears.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Helper list .* ignored: .*set aside")));
    HelperRunFile runFile(path);
    QCOMPARE(runFile.takeOver(), HelperRunFile::Start::Alone);
    // Returning false means that the time ran out. The wait gives a signal time to arrive and
    // QProcess the chance to notice an end, so the state read next is current.
    QVERIFY(!victim.waitForFinished(300));
    QCOMPARE(victim.state(), QProcess::Running);
    QVERIFY(QFile::exists(path + QStringLiteral(".foreign")));
    QFileInfo own(path);
    // A link left in place would send the agent's own records into the file it points to.
    QVERIFY(!own.isSymLink());
    QCOMPARE(uint(own.ownerId()), uint(::geteuid()));
    QFile ownFile(path);
    QVERIFY(ownFile.open(QIODevice::ReadOnly));
    const QString after = QString::fromUtf8(ownFile.readAll());
    QVERIFY(after.contains(QStringLiteral("agent %1 ").arg(::getpid())));
    QVERIFY(!after.contains(QStringLiteral("helper ")));
    victim.kill();
    victim.waitForFinished(10000);
}

QTEST_GUILESS_MAIN(TestHelperRunFile)
#include "tst_helperrunfile.moc"
