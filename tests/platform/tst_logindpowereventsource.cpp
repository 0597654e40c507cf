#include "LogindPowerEventSource.h"
#include "PMEventDetector.h"
#include "PMEventObserver.h"

#include <QtDBus>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
const char *kPath = "/org/freedesktop/login1";
const char *kInterface = "org.freedesktop.login1.Manager";

class RecordingObserver : public PMEventObserver
{
public:
    void NotifySystemSleepStart() override { record("sleepStart"); }
    void NotifySystemResumeStart() override { record("resumeStart"); }
    void NotifySystemResumeFinished() override { record("resumeFinished"); }

    QStringList calls()
    {
        QMutexLocker lock(&mutex);
        return recorded;
    }
    QSet<QThread *> threads()
    {
        QMutexLocker lock(&mutex);
        return callThreads;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        recorded.clear();
    }

private:
    void record(const QString &call)
    {
        QMutexLocker lock(&mutex);
        recorded << call;
        callThreads << QThread::currentThread();
    }

    QMutex mutex;
    QStringList recorded;
    QSet<QThread *> callThreads;
};

void emitPrepareForSleep(QDBusConnection &connection, bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "PrepareForSleep");
    signal << start;
    connection.send(signal);
}

// logind's Inhibit as the test plays it: each lock is the write end of a
// pipe whose read end the test keeps, so it sees when the lock is given back.
class FakeLogindManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogindManager() override
    {
        for (const int fd : readEnds)
            ::close(fd);
    }

    // True while the latest lock is still held by someone.
    bool latestLockHeld() const
    {
        if (readEnds.isEmpty())
            return false;
        pollfd p{readEnds.last(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

    QStringList calls;
    QVector<int> readEnds;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode)
    {
        Q_UNUSED(who);
        Q_UNUSED(why);
        calls << what + "/" + mode;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return QDBusUnixFileDescriptor();
        readEnds << fds[0];
        QDBusUnixFileDescriptor lock(fds[1]); // holds its own copy
        ::close(fds[1]);
        return lock;
    }
};

// A round trip to the bus daemon: everything sent before it has been routed.
void flush(QDBusConnection &connection)
{
    connection.interface()->serviceOwner("org.freedesktop.DBus");
}
} // namespace

// Runs against a private bus daemon that stands in for the system bus; the
// test itself plays logind by owning its name.
class TestLogindPowerEventSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        address = "unix:path=" + dir.path() + "/bus";
        daemon.setProgram("dbus-daemon");
        daemon.setArguments(
            {"--session", "--nofork", "--nopidfile", "--address=" + address, "--print-address=1"});
        daemon.start();
        QVERIFY2(daemon.waitForStarted(5000), "dbus-daemon is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine() || daemon.waitForReadyRead(100), 5000);
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("source");
        QDBusConnection::disconnectFromBus("logind");
        QDBusConnection::disconnectFromBus("imposter");
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    void noBusNoSource()
    {
        const QDBusConnection none =
            QDBusConnection::connectToBus("unix:path=" + dir.path() + "/absent", "none");
        QVERIFY(!none.isConnected());
        QVERIFY(!LogindPowerEventSource::create(none));
        QDBusConnection::disconnectFromBus("none");
    }

    void deliversSleepAndWakeFromLogindOnly()
    {
        QDBusConnection logind = QDBusConnection::connectToBus(address, "logind");
        QDBusConnection imposter = QDBusConnection::connectToBus(address, "imposter");
        QDBusConnection sourceBus = QDBusConnection::connectToBus(address, "source");
        QVERIFY(logind.isConnected() && imposter.isConnected() && sourceBus.isConnected());
        QVERIFY(logind.registerService("org.freedesktop.login1"));

        RecordingObserver observer;
        std::unique_ptr<PMEventSource> source = LogindPowerEventSource::create(sourceBus);
        QVERIFY(source);
        PMEventDetector detector(std::move(source));
        detector.RegisterObserver(&observer);
        QVERIFY(detector.Activate());

        // The subscription is set up on the detector's thread; announce sleep
        // until it is heard.
        QElapsedTimer timer;
        timer.start();
        while (observer.calls().isEmpty() && timer.elapsed() < 10000) {
            emitPrepareForSleep(logind, true);
            QTest::qWait(50);
        }
        QVERIFY(!observer.calls().isEmpty());

        // Signals reach the source in the order the daemon routed them: any
        // announcements still in flight, then the imposter's (which must be
        // dropped), then logind's wake and a final sleep as end marker.
        flush(logind);
        emitPrepareForSleep(imposter, false);
        flush(imposter);
        emitPrepareForSleep(logind, false);
        emitPrepareForSleep(logind, true);
        const auto fromFirstWake = [&observer] {
            const QStringList calls = observer.calls();
            const int first = calls.indexOf("resumeStart");
            return first < 0 ? QStringList() : calls.mid(first);
        };
        QTRY_VERIFY_WITH_TIMEOUT(fromFirstWake().size() >= 3, 5000);
        QCOMPARE(fromFirstWake(), (QStringList{"resumeStart", "resumeFinished", "sleepStart"}));
        QCOMPARE(observer.threads().size(), 1);
        QVERIFY(!observer.threads().contains(QThread::currentThread()));

        QElapsedTimer stop;
        stop.start();
        detector.Deactivate();
        QVERIFY(stop.elapsed() < 1000);

        // Nothing arrives once deactivated.
        observer.clear();
        emitPrepareForSleep(logind, true);
        flush(logind);
        QTest::qWait(100);
        QVERIFY(observer.calls().isEmpty());
    }

    void sleepWaitsForTheNotice()
    {
        QDBusConnection logind = QDBusConnection::connectToBus(address, "logind");
        QDBusConnection sourceBus = QDBusConnection::connectToBus(address, "lockSource");
        QVERIFY(logind.isConnected() && sourceBus.isConnected());
        logind.registerService("org.freedesktop.login1");
        FakeLogindManager manager;
        QVERIFY(logind.registerObject(kPath, &manager, QDBusConnection::ExportAllSlots));

        // The observer looks at the lock while it handles the sleep notice.
        std::atomic<int> heldDuringNotice{-1};
        class LockWatcher : public PMEventObserver
        {
        public:
            LockWatcher(FakeLogindManager &m, std::atomic<int> &held) : m(m), held(held) {}
            void NotifySystemSleepStart() override
            {
                int first = -1; // later notices find the lock given back
                held.compare_exchange_strong(first, m.latestLockHeld() ? 1 : 0);
            }
            FakeLogindManager &m;
            std::atomic<int> &held;
        } watcher(manager, heldDuringNotice);

        PMEventDetector detector(LogindPowerEventSource::create(sourceBus));
        detector.RegisterObserver(&watcher);
        QVERIFY(detector.Activate());
        QTRY_COMPARE_WITH_TIMEOUT(manager.calls, QStringList("sleep/delay"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(manager.latestLockHeld(), 5000);

        QElapsedTimer timer;
        timer.start();
        while (heldDuringNotice < 0 && timer.elapsed() < 10000) {
            emitPrepareForSleep(logind, true);
            QTest::qWait(50);
        }
        QCOMPARE(int(heldDuringNotice), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!manager.latestLockHeld(), 5000);

        // Awake again: a new lock for the next sleep.
        emitPrepareForSleep(logind, false);
        QTRY_COMPARE_WITH_TIMEOUT(manager.calls.size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(manager.latestLockHeld(), 5000);

        detector.Deactivate();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.latestLockHeld(), 5000);
        logind.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus("lockSource");
    }

private:
    QTemporaryDir dir{"/tmp/vyxbus-XXXXXX"};
    QString address;
    QProcess daemon;
};

QTEST_GUILESS_MAIN(TestLogindPowerEventSource)
#include "tst_logindpowereventsource.moc"
