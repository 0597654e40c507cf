/*
 * Drives the power event detector with a fake source and checks which observer calls and which
 * answers each message leads to. Tests hand the source to the detector and keep a State that both
 * sides share; posted messages are queued there and delivered on the detector's thread once it is
 * active. While that thread may run, State is read through the locking helpers. After Deactivate
 * or destruction it is read directly. State and observer are declared before the detector, so they
 * are still there when it is destroyed.
 */
#include "FakePowerEventSource.h"
#include "PMEventDetector.h"
#include "PMEventObserver.h"

#include <QtTest>

namespace {
using State = FakePowerEventSource::State;

// Notes the name of each call and the thread it came on. The detector's thread writes and the test
// reads, hence the mutex.
class RecordingObserver : public PMEventObserver
{
public:
    // Not guarded by the mutex, so set it before Activate.
    bool allowSleep = true;

    bool QuerySystemSleep() override
    {
        // Recorded before answering, so a refused query shows up in the list too.
        record("query");
        return allowSleep;
    }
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

// Takes the lock because the tests poll this count while the detector's thread may be changing it.
int registrations(State &state)
{
    QMutexLocker lock(&state.mutex);
    return state.registrations;
}

int answerCount(State &state)
{
    QMutexLocker lock(&state.mutex);
    return state.answers.size();
}
} // namespace

Q_DECLARE_METATYPE(QList<bool>)

class TestPMEventDetector : public QObject
{
    Q_OBJECT

private slots:
    void messages_data()
    {
        QTest::addColumn<QList<int>>("messages");
        QTest::addColumn<bool>("withObserver");
        QTest::addColumn<bool>("allowSleep");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QList<bool>>("answers");

        QTest::newRow("idle sleep allowed") << QList<int>{PMEventSource::CanSystemSleep} << true
                                            << true << QStringList{"query"} << QList<bool>{true};
        // Only the idle query can be refused, and the answer repeats what the observer returned.
        QTest::newRow("idle sleep refused") << QList<int>{PMEventSource::CanSystemSleep} << true
                                            << false << QStringList{"query"} << QList<bool>{false};
        // With nobody to ask, sleep is allowed.
        QTest::newRow("idle sleep, no observer")
            << QList<int>{PMEventSource::CanSystemSleep} << false << false << QStringList{}
            << QList<bool>{true};
        // A forced sleep cannot be refused: the observer is told and the answer is true although
        // allowSleep is false.
        QTest::newRow("forced sleep acknowledged although idle sleep is refused")
            << QList<int>{PMEventSource::SystemWillSleep} << true << false
            << QStringList{"sleepStart"} << QList<bool>{true};
        QTest::newRow("forced sleep, no observer")
            << QList<int>{PMEventSource::SystemWillSleep} << false << true << QStringList{}
            << QList<bool>{true};
        // Every message gets an answer, the two wake-up messages included, so three messages leave
        // three answers in order.
        QTest::newRow("sleep and wake")
            << QList<int>{PMEventSource::SystemWillSleep, PMEventSource::SystemWillPowerOn,
                          PMEventSource::SystemHasPoweredOn}
            << true << true << QStringList{"sleepStart", "resumeStart", "resumeFinished"}
            << QList<bool>{true, true, true};
    }

    void messages()
    {
        QFETCH(QList<int>, messages);
        QFETCH(bool, withObserver);
        QFETCH(bool, allowSleep);
        QFETCH(QStringList, calls);
        QFETCH(QList<bool>, answers);

        State state;
        RecordingObserver observer;
        observer.allowSleep = allowSleep;
        PMEventDetector detector(std::make_unique<FakePowerEventSource>(&state));
        if (withObserver)
            detector.RegisterObserver(&observer);
        QVERIFY(detector.Activate());
        QTRY_COMPARE_WITH_TIMEOUT(registrations(state), 1, 5000);

        // The column holds plain ints, so each is turned back into a message type here.
        for (int message : messages)
            FakePowerEventSource::post(&state, PMEventSource::MessageType(message));
        // Waits for the answers, not the observer calls, since rows without an observer have no
        // calls to wait for. Deactivate then ends delivery, and the full lists are compared.
        QTRY_COMPARE_WITH_TIMEOUT(answerCount(state), answers.size(), 5000);
        detector.Deactivate();

        QCOMPARE(state.answers, answers);
        QCOMPARE(observer.calls(), calls);
        if (!calls.isEmpty()) {
            // Delivered on the detector's own thread, not the caller's.
            QCOMPARE(observer.threads(), QSet<QThread *>{state.deliveringThread});
            QVERIFY(state.deliveringThread != QThread::currentThread());
        }
    }

    void activationLifecycle()
    {
        State state;
        RecordingObserver observer;
        PMEventDetector detector(std::make_unique<FakePowerEventSource>(&state));
        detector.RegisterObserver(&observer);

        QVERIFY(detector.Activate());
        QTRY_COMPARE_WITH_TIMEOUT(registrations(state), 1, 5000);
        // A second Activate reports success but starts nothing new: registrations and
        // maxRunningThreads are still 1 below.
        QVERIFY(detector.Activate());

        QElapsedTimer timer;
        timer.start();
        detector.Deactivate();
        // The source has no message waiting at this point, so Deactivate has to wake the thread
        // rather than wait for the next event.
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(state.registrations, 1);
        QCOMPARE(state.maxRunningThreads, 1);
        QCOMPARE(state.deregistrations, 1);

        // Nothing is delivered while inactive; a new activation registers
        // afresh and picks up what is queued.
        FakePowerEventSource::post(&state, PMEventSource::SystemHasPoweredOn);
        QVERIFY(observer.calls().isEmpty());
        QVERIFY(detector.Activate());
        // The message was posted while inactive and is still queued, so it arrives as soon as the
        // second registration is in place.
        QTRY_COMPARE_WITH_TIMEOUT(observer.calls(), QStringList{"resumeFinished"}, 5000);
        QCOMPARE(registrations(state), 2);
        detector.Deactivate();
        QCOMPARE(state.deregistrations, 2);
    }

    void deactivateWithoutActivate()
    {
        State state;
        PMEventDetector detector(std::make_unique<FakePowerEventSource>(&state));
        QElapsedTimer timer;
        timer.start();
        detector.Deactivate();
        // There is no thread to stop, so this returns at once and the source is not touched.
        QVERIFY(timer.elapsed() < 100);
        QCOMPARE(state.registrations, 0);
    }

    void refusedRegistration()
    {
        State state;
        state.refuseRegistration = true;
        RecordingObserver observer;
        PMEventDetector detector(std::make_unique<FakePowerEventSource>(&state));
        detector.RegisterObserver(&observer);

        // Registration happens later on the detector's thread, so Activate returns true even
        // though it will be refused. The count below includes refused attempts.
        QVERIFY(detector.Activate());
        QTRY_COMPARE_WITH_TIMEOUT(registrations(state), 1, 5000);
        // Still counted as active: no second attempt until Deactivate.
        QVERIFY(detector.Activate());
        detector.Deactivate();
        QCOMPARE(state.registrations, 1);
        // What was never registered must not be deregistered.
        QCOMPARE(state.deregistrations, 0);

        {
            QMutexLocker lock(&state.mutex);
            // Once the source accepts again, Deactivate followed by Activate is enough to recover;
            // the detector need not be rebuilt.
            state.refuseRegistration = false;
        }
        QVERIFY(detector.Activate());
        FakePowerEventSource::post(&state, PMEventSource::SystemWillSleep);
        QTRY_COMPARE_WITH_TIMEOUT(observer.calls(), QStringList{"sleepStart"}, 5000);
        QCOMPARE(registrations(state), 2);
    }

    void destructorStopsObservation()
    {
        State state;
        RecordingObserver observer;
        // Held by pointer so that the test can destroy it at a chosen moment, while State is still
        // there to be inspected.
        auto detector =
            std::make_unique<PMEventDetector>(std::make_unique<FakePowerEventSource>(&state));
        detector->RegisterObserver(&observer);
        detector->Activate();
        QTRY_COMPARE_WITH_TIMEOUT(registrations(state), 1, 5000);

        // Destroying an active detector must do the work of Deactivate first and then destroy the
        // source it owns.
        detector.reset();
        QCOMPARE(state.deregistrations, 1);
        QVERIFY(state.destroyed);
    }

    void withoutSourceNothingHappens()
    {
        RecordingObserver observer;
        // A null source is a valid setup: activation still reports success, can be repeated and
        // leads to no calls.
        PMEventDetector detector(nullptr);
        detector.RegisterObserver(&observer);
        QVERIFY(detector.Activate());
        QVERIFY(detector.Activate());
        detector.Deactivate();
        QVERIFY(detector.Activate());
        detector.Deactivate();
        QVERIFY(observer.calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPMEventDetector)
#include "tst_pmeventdetector.moc"
