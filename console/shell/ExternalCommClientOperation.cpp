#include "ExternalCommClientOperation.h"

#include "ClientResultCodes.h"
#include "DiagnosticPause.h"
#include "ExternalCommunicationClient.h"
#include "RequestWaitBox.h"
#include "UserInputDropper.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QSemaphore>

#include <memory>

namespace {

// An empty text means this machine (the null address). Any other text must
// name a host: an address as it stands, otherwise the first address the name
// resolves to. False when a name resolves to nothing.
bool targetAddress(const QString &host, QHostAddress *address)
{
    const QString text = host.trimmed();
    if (text.isEmpty()) {
        *address = QHostAddress();
        return true;
    }
    if (address->setAddress(text))
        return true;
    const QList<QHostAddress> found = QHostInfo::fromName(text).addresses();
    if (found.isEmpty())
        return false;
    *address = found.first();
    return true;
}

// One call on the worker: its result, and whether it is done. The waiting
// side owns the loop; the worker only posts its end to the waiting thread.
struct WorkerCall
{
    int result = 0;
    QSemaphore done;
    QEventLoop *loop = nullptr;
};

thread_local int waitsRunning = 0;
constexpr int kEventsSliceMs = 100;
constexpr int kWaitBoxAfterMs = 1000;

// Runs the thread's event loop until the call is done.
void waitInLoop(WorkerCall *state)
{
    QEventLoop loop;
    state->loop = &loop;
    // The worker posts the loop's end after it marks the call done: a call
    // done before this point is not waited on.
    if (!state->done.tryAcquire())
        loop.exec();
    else
        state->done.release();
    state->loop = nullptr;
    state->done.acquire();
}

} // namespace

ExternalCommClientOperation::ExternalCommClientOperation(QObject *parent) : QObject(parent) {}

ExternalCommClientOperation::~ExternalCommClientOperation()
{
    if (m_client) {
        ExternalCommunicationClient *client = m_client;
        m_client = nullptr;
        QMetaObject::invokeMethod(
            client, [client] { client->disconnectFromServer(); }, Qt::BlockingQueuedConnection);
    }
    // The client goes with the worker's end.
    endWorker();
}

int ExternalCommClientOperation::connectToServer(QString host, int port, QString serverName,
                                                 int timeout)
{
    // A failed connect keeps its client: only a disconnect lets the next
    // connect choose a new target.
    if (m_client) {
        ExternalCommunicationClient *client = m_client;
        return onWorker(client, [client] { return client->connectToServer(); });
    }

    QHostAddress address;
    if (!targetAddress(host, &address)) {
        qWarning() << "ExternalCommClientOperation::connectToServer - host not found";
        return RETURN_ERR_COMMU_INVALID_TARGET;
    }

    m_client = new ExternalCommunicationClient;
    m_client->moveToThread(&m_worker);
    connect(&m_worker, &QThread::finished, m_client, &QObject::deleteLater);
    m_worker.start(QThread::InheritPriority);

    ExternalCommunicationClient *client = m_client;
    return onWorker(client, [client, address, port, serverName, timeout] {
        client->setConnectTarget(address, port);
        client->setConnectTarget(serverName);
        client->setTimeout(timeout);
        return client->connectToServer();
    });
}

QSslCertificate ExternalCommClientOperation::refusedCertificate() const
{
    return m_client ? m_client->refusedCertificate() : QSslCertificate();
}

int ExternalCommClientOperation::sendRequest(int commandId, QList<QVariant> request)
{
    if (!m_client)
        return RETURN_ERR_COMMU_SEND_FAILED;
    ExternalCommunicationClient *client = m_client;
    return onWorker(
        client, [client, commandId, request] { return client->sendRequest(commandId, request); });
}

QList<QVariant> ExternalCommClientOperation::getResponseList()
{
    return m_client ? m_client->getResponseList() : QList<QVariant>();
}

void ExternalCommClientOperation::disconnectFromServer()
{
    if (!m_client)
        return;
    ExternalCommunicationClient *client = m_client;
    m_client = nullptr;
    onWorker(client, [client] {
        client->disconnectFromServer();
        return 0;
    });
    // The client, its connection control and sockets go with the worker's
    // end, in the worker.
    endWorker();
    handleLog(QStringLiteral("ExternalCommClientOperation::disconnectFromServer done"));
}

int ExternalCommClientOperation::onWorker(ExternalCommunicationClient *client,
                                          const std::function<int()> &call)
{
    auto state = std::make_shared<WorkerCall>();
    QMetaObject::invokeMethod(
        client,
        [this, state, call] {
            state->result = call();
            state->done.release();
            QMetaObject::invokeMethod(
                this,
                [state] {
                    if (state->loop)
                        state->loop->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    ++waitsRunning;
    if (!RequestWaitBox::anyShown()) {
        // A request of a moment: the console looks at its events (painting,
        // the accessibility service), holding input back, so that nothing of
        // a page runs in the middle of its own request; the input is taken
        // once the reply is in.
        QElapsedTimer since;
        since.start();
        // A box needs the widgets' application; a program without one waits
        // all the same.
        const bool boxCanShow = qobject_cast<QApplication *>(QCoreApplication::instance());
        while (!state->done.tryAcquire(1, kEventsSliceMs)) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (boxCanShow && since.elapsed() >= kWaitBoxAfterMs) {
                // Longer: the wait box shows, so the window never looks
                // frozen, and the input held so far is dropped with any made
                // while it shows: the page it was aimed at may be gone by
                // the time the reply is in. The monotonic times tell which
                // input fell into the wait.
                const qint64 startedMs = since.msecsSinceReference();
                qWarning("request wait: started at %lld ms, wait box from %lld ms", startedMs,
                         startedMs + since.elapsed());
                {
                    const UserInputDropper dropper;
                    const RequestWaitBox box(QCoreApplication::translate(
                        "ExternalCommClientOperation",
                        "エージェントの応答を待っています。しばらくお待ちください。"));
                    waitInLoop(state.get());
                }
                qWarning("request wait: started at %lld ms, answered at %lld ms", startedMs,
                         startedMs + since.elapsed());
                break;
            }
        }
        state->done.release();
    } else {
        // The box is modal: it refuses the input, the windows under it paint.
        const UserInputDropper dropper;
        waitInLoop(state.get());
        state->done.release();
    }
    --waitsRunning;
    // Input held back meanwhile is taken the next time the display's queue
    // is looked at; without a wake-up, that would be the display's next
    // event, and a click made during the wait would be handled only then.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    // Only an application that quits ends the loop before the call is done;
    // the call still ends before this returns.
    state->done.acquire();
    return state->result;
}

bool ExternalCommClientOperation::waiting()
{
    return waitsRunning > 0;
}

void ExternalCommClientOperation::endWorker()
{
    m_worker.quit();
    m_worker.wait();
}
