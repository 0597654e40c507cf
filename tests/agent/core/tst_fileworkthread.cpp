#include "DeferredReply.h"
#include "FileWorkThread.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
// What ran, in order, and on which thread.
struct Journal
{
    QMutex lock;
    std::vector<std::string> entries;
    std::vector<QThread *> threads;

    void note(const std::string &entry)
    {
        QMutexLocker locker(&lock);
        entries.push_back(entry);
        threads.push_back(QThread::currentThread());
    }
    std::vector<std::string> snapshot()
    {
        QMutexLocker locker(&lock);
        return entries;
    }
};
} // namespace

class TestFileWorkThread : public QObject
{
    Q_OBJECT

private slots:
    void consoleRequestIsAnsweredLater();
    void callWithoutConsoleRunsAtOnceAfterPostedWork();
    void postedWorkRunsOffTheCallerInOrder();
    void postedWorkIsDoneBeforeItGoes();
};

// A console's request is queued: the call returns no answer, the completion
// gets it on the main thread, and then runs after it.
void TestFileWorkThread::consoleRequestIsAnsweredLater()
{
    FileWorkThread store(QStringLiteral("test store"));
    Journal journal;
    std::string answered;
    std::string reply = "unset";
    {
        DeferredReply::Scope scope([&](const std::string &text) {
            journal.note("answered");
            answered = text;
        });
        reply = store.answer(
            [&journal] {
                journal.note("work");
                return std::string("RES{0}");
            },
            [&journal](const std::string &) { journal.note("then"); });
        QVERIFY(scope.taken());
    }
    QCOMPARE(reply, std::string());
    QTRY_COMPARE_WITH_TIMEOUT(journal.snapshot().size(), size_t(3), 5000);
    QCOMPARE(journal.snapshot(), (std::vector<std::string>{"work", "answered", "then"}));
    QCOMPARE(answered, std::string("RES{0}"));
    QVERIFY(journal.threads[0] != QThread::currentThread());
    QCOMPARE(journal.threads[1], QThread::currentThread());
    QCOMPARE(journal.threads[2], QThread::currentThread());
}

// A call of no console's (another thread, a test) is answered at once on the
// caller's thread, and sees the entries posted before it.
void TestFileWorkThread::callWithoutConsoleRunsAtOnceAfterPostedWork()
{
    FileWorkThread store(QStringLiteral("test store"));
    Journal journal;
    QSemaphore held;
    store.post([&] {
        held.acquire();
        journal.note("first entry");
    });
    store.post([&journal] { journal.note("second entry"); });
    // Lets the first entry go while the read below waits for it.
    std::thread releaser([&held] {
        QThread::msleep(100);
        held.release();
    });
    const std::string reply = store.answer([&journal] {
        journal.note("read");
        return std::string("RES{0}");
    });
    releaser.join();
    QCOMPARE(reply, std::string("RES{0}"));
    QCOMPARE(journal.snapshot(), (std::vector<std::string>{"first entry", "second entry", "read"}));
    QCOMPARE(journal.threads[2], QThread::currentThread());
}

// Posted work runs on the store's thread in the order posted, between the
// console's queued requests; its done runs on the owner's thread after it.
void TestFileWorkThread::postedWorkRunsOffTheCallerInOrder()
{
    FileWorkThread store(QStringLiteral("test store"));
    Journal journal;
    std::vector<QThread *> doneOn;
    store.post([&journal] { journal.note("entry 1"); },
               [&doneOn] { doneOn.push_back(QThread::currentThread()); });
    {
        DeferredReply::Scope scope([&journal](const std::string &) { journal.note("answered"); });
        store.answer([&journal] {
            journal.note("read");
            return std::string("RES{0}");
        });
    }
    store.post([&journal] { journal.note("entry 2"); },
               [&doneOn] { doneOn.push_back(QThread::currentThread()); });
    QTRY_COMPARE_WITH_TIMEOUT(doneOn.size(), size_t(2), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(journal.snapshot().size(), size_t(4), 5000);
    const std::vector<std::string> order = journal.snapshot();
    // The answer runs on the main thread, so it may come before or after
    // the second entry; the store's own work keeps its order.
    std::vector<std::string> storeWork;
    for (size_t i = 0; i < order.size(); ++i) {
        if (journal.threads[i] != QThread::currentThread())
            storeWork.push_back(order[i]);
    }
    QCOMPARE(storeWork, (std::vector<std::string>{"entry 1", "read", "entry 2"}));
    QCOMPARE(doneOn, (std::vector<QThread *>{QThread::currentThread(), QThread::currentThread()}));
}

// An entry posted just before the store goes is still written.
void TestFileWorkThread::postedWorkIsDoneBeforeItGoes()
{
    Journal journal;
    QSemaphore held;
    std::thread releaser;
    {
        FileWorkThread store(QStringLiteral("test store"));
        store.post([&] {
            held.acquire();
            journal.note("first entry");
        });
        store.post([&journal] { journal.note("last entry"); });
        // Let go while the store is going.
        releaser = std::thread([&held] {
            QThread::msleep(100);
            held.release();
        });
    }
    releaser.join();
    QCOMPARE(journal.snapshot(), (std::vector<std::string>{"first entry", "last entry"}));
}

QTEST_GUILESS_MAIN(TestFileWorkThread)
#include "tst_fileworkthread.moc"
