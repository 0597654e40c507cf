// The SIGTERM bridge: one callback call on the owner's thread, however many
// signals arrive, and no handler at all without a callback.

#include "BSDSignalCallBack.h"
#include "BSDSignalHandler.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class CountingCallBack : public BSDSignalCallBack
{
public:
    void handleSigTerm() override
    {
        ++calls;
        thread = QThread::currentThread();
    }
    std::atomic<int> calls{0};
    QThread *thread = nullptr;
};

void sendSigTermsFromAnotherThread(int count)
{
    std::thread sender([count] {
        for (int i = 0; i < count; ++i)
            ::kill(::getpid(), SIGTERM);
    });
    sender.join();
}

} // namespace

class TestBSDSignalHandler : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the next test installs the process's SIGTERM handler.
    void nullCallbackKeepsDefaultAction();
    void signalsCallBackOnceOnOwnerThread();
};

void TestBSDSignalHandler::nullCallbackKeepsDefaultAction()
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The test framework has its own SIGTERM handler; a program starts
        // with the default.
        ::signal(SIGTERM, SIG_DFL);
        BSDSignalHandler inert(nullptr);
        ::raise(SIGTERM);
        ::_exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGTERM);
}

void TestBSDSignalHandler::signalsCallBackOnceOnOwnerThread()
{
    CountingCallBack callback;
    auto *bridge = new BSDSignalHandler(&callback);

    // Both arrive while the main thread is busy here, outside its event loop.
    sendSigTermsFromAnotherThread(2);
    QCOMPARE(callback.calls.load(), 0);
    QTRY_COMPARE(callback.calls.load(), 1);
    QCOMPARE(callback.thread, QThread::currentThread());

    // Further signals, before and after the bridge is gone, change nothing
    // and do not end the process.
    sendSigTermsFromAnotherThread(3);
    QTest::qWait(100);
    QCOMPARE(callback.calls.load(), 1);
    delete bridge;
    sendSigTermsFromAnotherThread(1);
    QTest::qWait(50);
    QCOMPARE(callback.calls.load(), 1);
}

QTEST_GUILESS_MAIN(TestBSDSignalHandler)
#include "tst_bsdsignalhandler.moc"
