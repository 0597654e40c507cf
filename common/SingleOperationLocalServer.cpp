/*
 * Keeps a SingleLocalServer on serverThread and talks to it by signals alone. Because the two
 * objects live on different threads, the connections queue their calls: svrStart, svrStop and
 * responseData run on the server's thread, while requests, errors and state changes arrive on the
 * owner's. lastError is therefore touched on the owner's thread and needs no lock.
 */
#include "SingleOperationLocalServer.h"

SingleOperationLocalServer::SingleOperationLocalServer(QObject *parent, int requestTimeoutMs)
    : QObject(parent), requestTimeoutMs(requestTimeoutMs)
{
}

SingleOperationLocalServer::~SingleOperationLocalServer()
{
    if (server) {
        // Cuts both directions first, so that stopping the server sends no more signals to this
        // half-destroyed object.
        server->disconnect();
        disconnect(server);
        if (serverThread.isRunning()) {
            // Its destructor stops it, answering what is still pending; that
            // must happen on the thread it lives on.
            SingleLocalServer *doomed = server;
            // Blocks until the deletion is done. It would deadlock if this destructor ran on the
            // server's own thread.
            QMetaObject::invokeMethod(
                doomed, [doomed] { delete doomed; }, Qt::BlockingQueuedConnection);
        } else {
            delete server;
        }
        server = nullptr;
    }
    // A QThread must not be destroyed while it runs; on a thread that was never started both calls
    // return at once.
    serverThread.quit();
    serverThread.wait();
}

bool SingleOperationLocalServer::openServer(QString name)
{
    if (serverThread.isRunning() || server)
        return false;
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    server = new SingleLocalServer(nullptr, requestTimeoutMs);
    server->setServerName(name);
    server->moveToThread(&serverThread);

    connect(server, &SingleLocalServer::finished, this,
            &SingleOperationLocalServer::socketFinished);
    connect(server, &SingleLocalServer::started, this, &SingleOperationLocalServer::socketStart);
    connect(server, &SingleLocalServer::stop, this, &SingleOperationLocalServer::socketStop);
    connect(this, &SingleOperationLocalServer::svrStop, server, &SingleLocalServer::exit);
    connect(this, &SingleOperationLocalServer::svrStart, server, &SingleLocalServer::start);
    connect(server, &SingleLocalServer::receiveData, this,
            &SingleOperationLocalServer::svrReceiveData);
    connect(server, &SingleLocalServer::errorData, this, &SingleOperationLocalServer::svrErrorData);
    connect(this, &SingleOperationLocalServer::responseData, server,
            qOverload<const QString &, QVariant, QVariantList>(&SingleLocalServer::responseData));

    serverThread.start();
    // Queued until the thread's event loop runs. All connections are already made, so no early
    // result is lost.
    emit svrStart();
    return true;
}

void SingleOperationLocalServer::closeServer()
{
    // Only asks for the stop and returns; socketFinished reports when it is done.
    if (serverThread.isRunning())
        emit svrStop();
}

bool SingleOperationLocalServer::isSvrRunning() const
{
    return serverThread.isRunning();
}

QString SingleOperationLocalServer::getLastError()
{
    const QString text = lastError;
    lastError.clear();
    return text;
}

void SingleOperationLocalServer::svrErrorData(const QString &text)
{
    lastError = text;
}

void SingleOperationLocalServer::svrResponseData(const QString &key, QVariant command,
                                                 QVariantList arguments)
{
    // The result of the server's responseData is lost on this path, so an unknown or already
    // answered key goes unreported.
    emit responseData(key, command, arguments);
}

void SingleOperationLocalServer::svrReceiveData(const QString &key, const QVariant &command,
                                                const QVariantList &arguments)
{
    emit requestData(key, command, arguments);
}
