// The log output's collection thread: its tasks run in the order posted on
// one thread of their own, waits end when the work is done, and stopping
// lets the running task finish and releases every waiter.

#include "LogCollectionThread.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A task that waits in the collection thread until opened.
class Gate
{
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return opened; });
    }
    bool waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return entered; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool opened = false;
};

} // namespace

class TestLogCollectionThread : public QObject
{
    Q_OBJECT

private slots:
    void tasksRunInOrderOnOneOtherThread();
    void waitsAreForWhatWasPostedBefore();
    void runIsLeftWhenCancelled();
    void stopFinishesTheRunningTaskAndDropsTheRest();
};

void TestLogCollectionThread::tasksRunInOrderOnOneOtherThread()
{
    LogCollectionThread collection;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 50; ++i)
        collection.post([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    // run() is one more task in the same order.
    QVERIFY(collection.run([&] {
        order.push_back(50);
        threads.push_back(std::this_thread::get_id());
    }));
    QCOMPARE(order.size(), size_t(51));
    for (int i = 0; i <= 50; ++i) {
        QCOMPARE(order[size_t(i)], i);
        QVERIFY(threads[size_t(i)] == threads.front());
    }
    QVERIFY(threads.front() != std::this_thread::get_id());
}

void TestLogCollectionThread::waitsAreForWhatWasPostedBefore()
{
    LogCollectionThread collection;
    Gate gate;
    std::atomic<int> done{0};
    collection.post([&] { gate.pass(); });
    collection.post([&] { ++done; });
    QVERIFY(gate.waitUntilEntered());
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        collection.waitForIdle();
        waited = true;
    });
    // Held by the first task, the waiter is still waiting for the second.
    QTest::qWait(50);
    QVERIFY(!waited);
    gate.open();
    waiter.join();
    QCOMPARE(done.load(), 1);
}

void TestLogCollectionThread::runIsLeftWhenCancelled()
{
    LogCollectionThread collection;
    Gate gate;
    collection.post([&] { gate.pass(); });
    QVERIFY(gate.waitUntilEntered());
    std::atomic<bool> ran{false};
    std::atomic<bool> cancel{false};
    std::atomic<bool> answered{false};
    bool result = true;
    std::thread job([&] {
        result = collection.run([&] { ran = true; }, [&] { return cancel.load(); });
        answered = true;
    });
    cancel = true;
    QTRY_VERIFY(answered.load());
    job.join();
    QVERIFY(!result);
    // The task still runs, after the held one.
    gate.open();
    collection.waitForIdle();
    QVERIFY(ran);
}

void TestLogCollectionThread::stopFinishesTheRunningTaskAndDropsTheRest()
{
    auto collection = std::make_unique<LogCollectionThread>();
    Gate gate;
    std::atomic<bool> finished{false};
    std::atomic<bool> dropped{true};
    collection->post([&] {
        gate.pass();
        finished = collection->stopping();
    });
    collection->post([&] { dropped = false; });
    QVERIFY(gate.waitUntilEntered());
    bool result = true;
    std::thread waiter([&] { result = collection->run([] {}); });
    std::thread stopper([&] { collection->stop(); });
    QTRY_VERIFY(collection->stopping());
    gate.open();
    stopper.join();
    waiter.join();
    // The running task saw the stop and ended; the waiting ones were let go.
    QVERIFY(finished);
    QVERIFY(dropped);
    QVERIFY(!result);
    collection->post([&] { dropped = false; });
    collection->waitForIdle();
    QVERIFY(dropped);
}

QTEST_GUILESS_MAIN(TestLogCollectionThread)
#include "tst_logcollectionthread.moc"
