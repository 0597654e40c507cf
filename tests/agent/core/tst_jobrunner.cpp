// Long work off the main thread: the job runner's order of steps, its
// cancellation, and the child processes that jobs run.

#include "ChildProcess.h"
#include "DeferredReply.h"
#include "JobRunner.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

class TestJobRunner : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunOnTheirThreadsInOrder();
    void failedPrepareSkipsTheWork();
    void preparationInSlicesLetsEventsThrough();
    void mainThreadRunsWhileAJobWorks();
    void destructionCancelsTheRunningJob();
    void queuedJobsOfAnOwnerAreDropped();
    void runNowRunsEverythingAtOnce();
    void deferredReplyIsTakenOnceInsideItsScope();
    void childHasNoTerminalAndNoInput();
    void childWaitsEndAtTheDeadline();
};

void TestJobRunner::stepsRunOnTheirThreadsInOrder()
{
    JobRunner runner;
    QThread *const mainThread = QThread::currentThread();
    QStringList steps;
    std::atomic<bool> workOffMain{true};
    int finished = 0;
    for (int job = 0; job < 3; ++job) {
        runner.post(
            JobRunner::once([&, job] {
                steps << QStringLiteral("prepare %1").arg(job);
                return QThread::currentThread() == mainThread;
            }),
            [&, job] {
                if (QThread::currentThread() == mainThread)
                    workOffMain = false;
                return job * 10;
            },
            [&, job](int result) {
                QCOMPARE(QThread::currentThread(), mainThread);
                steps << QStringLiteral("done %1: %2").arg(job).arg(result);
                ++finished;
            });
    }
    // The first job's preparation runs at once, the others' when their turn
    // comes: a job prepares only after the one before it is done.
    QCOMPARE(steps, QStringList{"prepare 0"});
    QVERIFY(runner.isBusy());
    QCOMPARE(runner.queued(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished, 3, 10000);
    QVERIFY(workOffMain);
    QCOMPARE(steps, (QStringList{"prepare 0", "done 0: 0", "prepare 1", "done 1: 10", "prepare 2",
                                 "done 2: 20"}));
    QVERIFY(!runner.isBusy());
}

void TestJobRunner::failedPrepareSkipsTheWork()
{
    JobRunner runner;
    bool worked = false;
    int result = 0;
    int calls = 0;
    runner.post(
        JobRunner::once([] { return false; }),
        [&] {
            worked = true;
            return 0;
        },
        [&](int rc) {
            result = rc;
            ++calls;
        });
    QCOMPARE(calls, 1);
    QCOMPARE(result, -1);
    QVERIFY(!worked);
    QVERIFY(!runner.isBusy());
}

// A preparation that answers Again is called on later turns of the event
// loop, with the thread's events (a timer here) handled between the slices;
// a sequence runs its steps in order and stops at the first failure.
void TestJobRunner::preparationInSlicesLetsEventsThrough()
{
    JobRunner runner;
    QStringList order;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { order << QStringLiteral("tick %1").arg(++ticks); });
    timer.start(0);
    int slices = 0;
    int result = 0;
    bool done = false;
    runner.post(
        JobRunner::sequence({JobRunner::once([&] {
                                 order << QStringLiteral("first");
                                 return true;
                             }),
                             [&] {
                                 order << QStringLiteral("slice %1").arg(++slices);
                                 return slices < 3 ? JobRunner::Prepared::Again
                                                   : JobRunner::Prepared::Ready;
                             }}),
        [] { return 5; },
        [&](int rc) {
            result = rc;
            done = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    timer.stop();
    QCOMPARE(result, 5);
    QCOMPARE(slices, 3);
    QCOMPARE(order.value(0), QStringLiteral("first"));
    QCOMPARE(order.value(1), QStringLiteral("slice 1"));
    // The timer's events were handled while the preparation went on.
    const int firstTick = order.indexOf(QRegularExpression("tick \\d+"));
    QVERIFY2(firstTick > order.indexOf("slice 1") && firstTick < order.indexOf("slice 3"),
             qPrintable(order.join(", ")));

    bool worked = false;
    result = 0;
    runner.post(
        JobRunner::sequence({JobRunner::once([] { return false; }), JobRunner::once([&] {
                                 worked = true;
                                 return true;
                             })}),
        [] { return 0; }, [&](int rc) { result = rc; });
    QCOMPARE(result, -1);
    QVERIFY(!worked);
}

// What the runner is for: the thread that posted the job goes on with its
// events (timers, sockets) while the job works.
void TestJobRunner::mainThreadRunsWhileAJobWorks()
{
    JobRunner runner;
    std::atomic<bool> release{false};
    bool done = false;
    runner.post(
        nullptr,
        [&] {
            while (!release.load())
                QThread::msleep(5);
            return 0;
        },
        [&](int) { done = true; });
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 5)
            release = true;
    });
    timer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY(ticks >= 5);
}

void TestJobRunner::destructionCancelsTheRunningJob()
{
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> started{false};
    bool queuedDone = false;
    bool runningDone = false;
    QElapsedTimer elapsed;
    {
        JobRunner runner;
        runner.post(
            nullptr,
            [&] {
                started = true;
                // A child that would run for a minute: the wait gives
                // up as soon as the job is cancelled.
                ChildProcess child;
                child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
                const QDeadlineTimer deadline(120000);
                const bool ended = child.waitStarted(deadline) && child.waitFinished(deadline);
                sawCancel =
                    !ended && JobRunner::cancelled() && child.state() == QProcess::NotRunning;
                return 0;
            },
            [&](int) { runningDone = true; });
        runner.post(
            nullptr, [] { return 0; }, [&](int) { queuedDone = true; });
        QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
        elapsed.start();
    }
    QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(sawCancel);
    QVERIFY(!runningDone);
    QVERIFY(!queuedDone);
    QVERIFY(!JobRunner::cancelled());
}

// The jobs of an owner that has gone are dropped while they wait; the one
// being worked on finishes, and other owners' jobs run.
void TestJobRunner::queuedJobsOfAnOwnerAreDropped()
{
    JobRunner runner;
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    QStringList done;
    runner.post(
        nullptr,
        [&] {
            started = true;
            while (!release)
                QThread::msleep(1);
            return 0;
        },
        [&](int) { done << "running a"; }, "a");
    for (const QString &name :
         {QStringLiteral("queued a"), QStringLiteral("queued b"), QStringLiteral("queued a again")})
        runner.post(
            nullptr, [] { return 0; }, [&done, name](int) { done << name; },
            name.section(' ', 1, 1).toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
    QCOMPARE(runner.dropQueued("a"), 2);
    QCOMPARE(runner.dropQueued(std::string()), 0);
    QCOMPARE(runner.queued(), 1);
    release = true;
    QTRY_COMPARE_WITH_TIMEOUT(done, QStringList({"running a", "queued b"}), 10000);
}

void TestJobRunner::runNowRunsEverythingAtOnce()
{
    QThread *const mainThread = QThread::currentThread();
    bool workOnMain = false;
    int result = 0;
    QCOMPARE(JobRunner::runNow(
                 JobRunner::once([] { return true; }),
                 [&] {
                     workOnMain = QThread::currentThread() == mainThread;
                     return 7;
                 },
                 [&](int rc) { result = rc; }),
             7);
    QVERIFY(workOnMain);
    QCOMPARE(result, 7);
    QCOMPARE(JobRunner::runNow(
                 JobRunner::once([] { return false; }), [] { return 7; }, nullptr),
             -1);
}

void TestJobRunner::deferredReplyIsTakenOnceInsideItsScope()
{
    QVERIFY(!DeferredReply::available());
    QVERIFY(!DeferredReply::take());
    std::string answered;
    {
        DeferredReply::Scope scope([&](const std::string &reply) { answered = reply; });
        QVERIFY(DeferredReply::available());
        {
            // A nested dispatch has a completion of its own.
            DeferredReply::Scope inner([](const std::string &) {});
            QVERIFY(DeferredReply::take());
            QVERIFY(inner.taken());
        }
        QVERIFY(!scope.taken());
        DeferredReply::Completion completion = DeferredReply::take();
        QVERIFY(completion);
        QVERIFY(scope.taken());
        QVERIFY(!DeferredReply::available());
        QVERIFY(!DeferredReply::take());
        completion("RES_X{0}");
    }
    QCOMPARE(answered, std::string("RES_X{0}"));
    QVERIFY(!DeferredReply::available());
}

// A child must never be able to stop on a prompt: it leads a session of its
// own (so it has no controlling terminal, whatever the agent has) and its
// input is /dev/null.
void TestJobRunner::childHasNoTerminalAndNoInput()
{
    ChildProcess child;
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("echo $$; cut -d' ' -f6 /proc/$$/stat; readlink /proc/$$/fd/0; "
                                "cat; (exec 3</dev/tty) 2>/dev/null && echo tty || echo no tty; "
                                "cut -d' ' -f19 /proc/$$/stat")});
    const QDeadlineTimer deadline(30000);
    QVERIFY(child.waitStarted(deadline));
    QVERIFY(child.waitFinished(deadline));
    QVERIFY(child.succeeded());
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), lines.at(0)); // session id == its own pid
    QVERIFY(lines.at(0).toLongLong() != ::getsid(0));
    QCOMPARE(lines.at(2), QStringLiteral("/dev/null"));
    QCOMPARE(lines.at(3), QStringLiteral("no tty"));
    // It runs behind the agent (niceness 10 more than the test's own 0).
    QCOMPARE(lines.at(4).toInt(),
             qMin(19, ::getpriority(PRIO_PROCESS, 0) + JobRunner::JOB_NICENESS));
}

void TestJobRunner::childWaitsEndAtTheDeadline()
{
    ChildProcess child;
    child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    QElapsedTimer elapsed;
    elapsed.start();
    const QDeadlineTimer deadline(300);
    QVERIFY(child.waitStarted(deadline));
    QVERIFY(!child.waitFinished(deadline));
    QCOMPARE(child.state(), QProcess::NotRunning);
    QVERIFY(!child.succeeded());
    QVERIFY(elapsed.elapsed() < 30000);

    ChildProcess missing;
    missing.start(QStringLiteral("/nonexistent/program"), QStringList());
    QVERIFY(!missing.waitStarted(QDeadlineTimer(5000)));
    QVERIFY(!missing.succeeded());
}

QTEST_GUILESS_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
