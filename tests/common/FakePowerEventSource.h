/*
 * Stands in for the system's power messages: a test fills the queue of a shared State, and the
 * thread that calls runFor() hands each message to the registered handler and stores its answer.
 * The State belongs to the caller and must outlive the source, whose destructor still writes to
 * it. The State's mutex guards its fields, so a test holds it to read them while the other thread
 * runs.
 */
#pragma once

#include "PMEventSource.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

// A power source driven by the test: post() queues a message that the
// detector's thread delivers in its next slice; answers and the delivering
// thread are recorded.
class FakePowerEventSource : public PMEventSource
{
public:
    struct State
    {
        QMutex mutex;
        QWaitCondition arrived;
        QList<MessageType> queue;
        QList<bool> answers;
        bool refuseRegistration = false;
        int registrations = 0;
        int deregistrations = 0;
        int runningThreads = 0;
        int maxRunningThreads = 0;
        QThread *deliveringThread = nullptr;
        bool destroyed = false;
    };

    explicit FakePowerEventSource(State *state) : state(state) {}
    ~FakePowerEventSource() override
    {
        QMutexLocker lock(&state->mutex);
        state->destroyed = true;
    }

    static void post(State *state, MessageType type)
    {
        QMutexLocker lock(&state->mutex);
        state->queue << type;
        state->arrived.wakeAll();
    }

    bool registerForSystemPower(Handler newHandler) override
    {
        QMutexLocker lock(&state->mutex);
        ++state->registrations;
        if (state->refuseRegistration)
            return false;
        handler = std::move(newHandler);
        // The peak is kept as well as the present count, so two sources registered at the same
        // time still show after both have gone.
        state->maxRunningThreads = qMax(state->maxRunningThreads, ++state->runningThreads);
        return true;
    }

    void runFor(int timeoutMs) override
    {
        QMutexLocker lock(&state->mutex);
        // Waits at most once, so a spurious wake-up only ends the slice early with an empty queue.
        if (state->queue.isEmpty())
            state->arrived.wait(&state->mutex, timeoutMs);
        while (!state->queue.isEmpty()) {
            const MessageType type = state->queue.takeFirst();
            state->deliveringThread = QThread::currentThread();
            // The handler runs unlocked, since the mutex is not recursive and a post() from inside
            // it would deadlock.
            lock.unlock();
            const bool answer = handler(type);
            lock.relock();
            state->answers << answer;
        }
    }

    void deregisterForSystemPower() override
    {
        QMutexLocker lock(&state->mutex);
        ++state->deregistrations;
        --state->runningThreads;
        handler = nullptr;
    }

private:
    State *state;
    Handler handler;
};
