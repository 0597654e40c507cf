#include "LogindPowerEventSource.h"
#include "PMEventDetector.h"
#include "PMEventObserver.h"

#include <QtDBus>
#include <QtTest>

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

private:
    QTemporaryDir dir{"/tmp/vyxbus-XXXXXX"};
    QString address;
    QProcess daemon;
};

QTEST_GUILESS_MAIN(TestLogindPowerEventSource)
#include "tst_logindpowereventsource.moc"
