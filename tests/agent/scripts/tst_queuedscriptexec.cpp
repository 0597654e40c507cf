// Script runs with real local scripts: order, results and error texts, a
// busy queue, stopping, and the selection of the shutdown and event lists.

#include "LocalScripts.h"
#include "QueuedScriptExec.h"
#include "ScriptSettingFileAccess.h"
#include "ShutdownScript.h"
#include "TriggerEvent.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace LocalScripts;

class TestQueuedScriptExec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and each data row, so the order file holds only
    // what the current one ran.
    void init() { clearOrder(); }
    void runsWithoutBots();
    void runsInOrder_data();
    void runsInOrder();
    void busyAndStop();
    void secondPartAsTheFirstEnds_data();
    void secondPartAsTheFirstEnds();
    void selections();

private:
    // Holds the scripts, the order file and the stored settings. The scripts find it through
    // VYX_ROOT, which they inherit from this process.
    QTemporaryDir root;
};

void TestQueuedScriptExec::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    QVERIFY(write("ok.sh", "exit 0"));
    QVERIFY(write("ok2.sh", "exit 0"));
    QVERIFY(write("fail.sh", "exit 3"));
    // Sleeps far longer than the tests wait, so that it is surely still running when the queue is
    // stopped.
    QVERIFY(write("slow.sh", "sleep 20"));
}

void TestQueuedScriptExec::runsWithoutBots()
{
    QueuedScriptExec queue;
    QSignalSpy done(&queue, &QueuedScriptExec::scriptExecFinished);
    // An empty list finishes inside start() itself: the signal is already counted although no
    // event has been handled.
    QVERIFY(queue.start(QList<ScriptSetting>{}));
    QCOMPARE(done.count(), 1);
    QVERIFY(queue.isSuccess());
    QCOMPARE(queue.getLastError(), QString());

    // Neither protocol number has a builder. start() still accepts the list, and the refusals are
    // reported later through the event loop as one error line per setting.
    QVERIFY(queue.start({setting("ok.sh", 0), setting("ok.sh", 9)}));
    QVERIFY(queue.isRunning());
    QVERIFY(done.wait(10000));
    // The spy is not reset, so this count includes the empty run above.
    QCOMPARE(done.count(), 2);
    QVERIFY(!queue.isRunning());
    QVERIFY(!queue.isSuccess());
    QCOMPARE(queue.getLastError(),
             QStringLiteral("Invalid Setting Parameter\r\nInvalid Setting Parameter\r\n"));
}

// The "ran" column is what the scripts themselves wrote to the order file. A failing script
// appears there because it writes its name before it exits, while a refused one leaves no trace.
// Neither keeps the following settings from running.
void TestQueuedScriptExec::runsInOrder_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("error");

    QTest::newRow("two good") << QStringList{"ok2.sh", "ok.sh"} << QStringList{"ok2.sh", "ok.sh"}
                              << true << "";
    QTest::newRow("a failure in the middle")
        << QStringList{"ok.sh", "fail.sh", "ok2.sh"} << QStringList{"ok.sh", "fail.sh", "ok2.sh"}
        << false << "Local script failed : exit code 3.\r\n";
    QTest::newRow("a refused file") << QStringList{"missing.sh", "ok.sh"} << QStringList{"ok.sh"}
                                    << false << "Invalid Setting Parameter\r\n";
}

void TestQueuedScriptExec::runsInOrder()
{
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, ran);
    QFETCH(bool, success);
    QFETCH(QString, error);
    QList<ScriptSetting> list;
    for (const QString &name : scripts)
        list << setting(name);
    QueuedScriptExec queue;
    QSignalSpy done(&queue, &QueuedScriptExec::scriptExecFinished);
    QVERIFY(queue.start(list));
    QVERIFY(done.wait(15000));
    // The signal marks the end of the whole list, not of each script.
    QCOMPARE(done.count(), 1);
    QCOMPARE(order(), ran);
    QCOMPARE(queue.isSuccess(), success);
    QCOMPARE(queue.getLastError(), error);
    QVERIFY(!queue.isRunning());
}

void TestQueuedScriptExec::busyAndStop()
{
    QueuedScriptExec queue;
    QSignalSpy done(&queue, &QueuedScriptExec::scriptExecFinished);
    QVERIFY(queue.start({setting("slow.sh"), setting("ok.sh")}));
    QVERIFY(queue.isRunning());
    // A list offered while a run is active is refused and not queued.
    QVERIFY(!queue.start({setting("ok2.sh")}));
    // Waits until the script has written its name, so that stop() hits a live process and not one
    // that is still starting.
    QTRY_COMPARE_WITH_TIMEOUT(order(), QStringList{"slow.sh"}, 5000);
    queue.stop();
    QVERIFY(!queue.isRunning());
    // Stopping is not a failure: the result stays good and no error is recorded.
    QVERIFY(queue.isSuccess());
    // Handles events for a while, to show that a stopped run does not announce its end even late.
    QTest::qWait(300);
    QCOMPARE(done.count(), 0);
    // The abandoned setting never runs; a new run is taken.
    QVERIFY(queue.start({setting("ok2.sh")}));
    QVERIFY(done.wait(10000));
    QCOMPARE(order(), (QStringList{"slow.sh", "ok2.sh"}));
    QVERIFY(queue.isSuccess());

    // Settings put in front of a running run's rest run next.
    clearOrder();
    // With no run active there is nothing to put settings in front of, so the call is refused.
    QVERIFY(!queue.runNext({setting("ok.sh")}));
    QVERIFY(queue.start({setting("ok.sh"), setting("ok2.sh")}));
    // No events have been handled since start(), so this arrives before ok.sh can be reported as
    // done, and fail.sh slips in between the two scripts.
    QVERIFY(queue.runNext({setting("fail.sh")}));
    QVERIFY(done.wait(10000));
    QCOMPARE(order(), (QStringList{"ok.sh", "fail.sh", "ok2.sh"}));
}

// Each row has a first part and a second part. The restart flag decides whether the second
// replaces the first through stop() and start() or joins the same run through runNext(). A joined
// run keeps the first part's error, while a restarted one reports only its own result.
void TestQueuedScriptExec::secondPartAsTheFirstEnds_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("error");

    const QString refused = QStringLiteral("Invalid Setting Parameter\r\n");
    const QString failed = QStringLiteral("Local script failed : exit code 3.\r\n");
    // Settings put in front while the runner has just run out of work still
    // run, and the run ends after them.
    QTest::newRow("run next, first part refused")
        << QStringList{"missing.sh"} << false << QStringList{"ok.sh"} << QStringList{"ok.sh"}
        << false << refused;
    QTest::newRow("run next, first part failed")
        << QStringList{"fail.sh"} << false << QStringList{"ok.sh", "ok2.sh"}
        << QStringList{"fail.sh", "ok.sh", "ok2.sh"} << false << failed;
    // A new run started right after a stop hears nothing of the old one.
    QTest::newRow("stop and start, old run refused")
        << QStringList{"missing.sh"} << true << QStringList{"ok2.sh"} << QStringList{"ok2.sh"}
        << true << "";
    QTest::newRow("stop and start, old run failed")
        << QStringList{"fail.sh"} << true << QStringList{"ok2.sh"}
        << QStringList{"fail.sh", "ok2.sh"} << true << "";
}

void TestQueuedScriptExec::secondPartAsTheFirstEnds()
{
    QFETCH(QStringList, first);
    QFETCH(bool, restart);
    QFETCH(QStringList, second);
    QFETCH(QStringList, ran);
    QFETCH(bool, success);
    QFETCH(QString, error);
    QList<ScriptSetting> firstList;
    for (const QString &name : first)
        firstList << setting(name);
    QList<ScriptSetting> secondList;
    for (const QString &name : second)
        secondList << setting(name);

    QueuedScriptExec queue;
    QSignalSpy done(&queue, &QueuedScriptExec::scriptExecFinished);
    QVERIFY(queue.start(firstList));
    // No event is handled here, so whatever the runner says of the first part
    // waits behind the second part's call.
    QStringList expected = ran.mid(0, ran.indexOf(second.first()));
    QElapsedTimer waited;
    waited.start();
    // The expected part is whatever ran before the second part's first script: for fail.sh, ok.sh,
    // ok2.sh with ok.sh leading the second part, that is fail.sh alone. For a refused first part
    // it is empty and the loop ends at once. Sleeping with msleep rather than qWait matters, since
    // qWait would handle the waiting events.
    while (order() != expected && waited.elapsed() < 10000)
        QThread::msleep(5);
    QCOMPARE(order(), expected);
    // Time for the first part's end to be seen; the outcome must not depend
    // on whether it was.
    QThread::msleep(100);
    if (restart) {
        queue.stop();
        QVERIFY(queue.start(secondList));
    } else {
        QVERIFY(queue.runNext(secondList));
    }
    QVERIFY(done.wait(15000));
    QCOMPARE(order(), ran);
    QCOMPARE(queue.isSuccess(), success);
    QCOMPARE(queue.getLastError(), error);
    QVERIFY(!queue.isRunning());
    // Leaves time for a late signal from the first part, which would raise the count to 2.
    QTest::qWait(200);
    QCOMPARE(done.count(), 1);
}

void TestQueuedScriptExec::selections()
{
    ScriptSettingFileAccess store;
    ScriptSetting first = setting("ok.sh");
    first.setEventListString(QStringLiteral("2001,1004,2001"));
    first.setEnabledExecShutdown(0);
    ScriptSetting second = setting("ok2.sh");
    second.setEventListString(QStringLiteral("2001"));
    second.setEnabledExecShutdown(1);
    // Created in reverse of their variable names, so that ok2.sh gets the higher priority and the
    // order below cannot come from chance.
    store.create(second);
    store.create(first);

    QueuedScriptExec queue;
    QSignalSpy done(&queue, &QueuedScriptExec::scriptExecFinished);
    QVERIFY(TriggerEvent().execTrigger(2001, queue));
    QVERIFY(done.wait(10000));
    // Priority order; listed twice, run once; the shutdown flag plays no part.
    QCOMPARE(order(), (QStringList{"ok2.sh", "ok.sh"}));

    clearOrder();
    // An event that no setting lists counts as an empty run: it succeeds and finishes at once, so
    // the count is already 2 without waiting.
    QVERIFY(TriggerEvent().execTrigger(9999, queue));
    QCOMPARE(done.count(), 2);
    QVERIFY(queue.isSuccess());

    // Selects by the shutdown flag alone, so only ok2.sh runs although both settings list events.
    QVERIFY(ShutdownScript().exec(queue));
    QVERIFY(done.wait(10000));
    QCOMPARE(order(), QStringList{"ok2.sh"});
    QVERIFY(store.remove(1) && store.remove(2));
}

QTEST_GUILESS_MAIN(TestQueuedScriptExec)
#include "tst_queuedscriptexec.moc"
