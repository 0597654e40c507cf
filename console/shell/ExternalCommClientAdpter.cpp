/*
 * Guards one operation object with a mutex that is tried, not waited for. Connect, exchange and
 * disconnect hold it for their whole length, because the operation handles the caller's events
 * while it waits and a handler may call in again. Waiting for the lock there would block the very
 * thread that has to release it.
 */
#include "ExternalCommClientAdpter.h"
#include "ClientResultCodes.h"

namespace {

// Takes the adapter's lock without waiting, or reports that another call
// holds it.
class TryLocker
{
public:
    explicit TryLocker(QMutex &mutex) : mutex(mutex), held(mutex.tryLock(0)) {}
    ~TryLocker()
    {
        // When the lock was not obtained, it belongs to the outer call and must stay locked.
        if (held)
            mutex.unlock();
    }
    bool isHeld() const { return held; }

private:
    QMutex &mutex;
    const bool held;
};

} // namespace

ExternalCommClientAdpter::ExternalCommClientAdpter(QObject *parent) : QObject(parent) {}

ExternalCommClientAdpter::~ExternalCommClientAdpter() = default;

int ExternalCommClientAdpter::connectToServer(QString host, int port, QString serverName,
                                              int timeout)
{
    TryLocker locker(m_lock);
    if (!locker.isHeld())
        return RETURN_ERR_COMMU_BUSY;
    return m_operation.connectToServer(host, port, serverName, timeout);
}

int ExternalCommClientAdpter::dataToUIServer(int commandId, QList<QVariant> request,
                                             QList<QVariant> &response)
{
    TryLocker locker(m_lock);
    if (!locker.isHeld())
        return RETURN_ERR_COMMU_BUSY;
    const int result = m_operation.sendRequest(commandId, request);
    // Read under the same lock, so no other exchange can replace the list in between.
    response = m_operation.getResponseList();
    return result;
}

void ExternalCommClientAdpter::disconnectFromServer()
{
    TryLocker locker(m_lock);
    if (!locker.isHeld())
        return;
    m_operation.disconnectFromServer();
}
