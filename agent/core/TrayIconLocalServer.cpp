/*
 * Relays requests and answers between a SingleOperationLocalServer and the owner by signals alone.
 * A request arrives as the transport's requestData and is emitted again here; the owner's answer
 * returns through slotResponseData and responseData. The key passes unchanged both ways, so the
 * answer can be matched to its request.
 */
#include "TrayIconLocalServer.h"

#include "SingleOperationLocalServer.h"

TrayIconLocalServer::TrayIconLocalServer(QObject *parent)
    : QObject(parent), transport(new SingleOperationLocalServer())
{
    transport->setThreadName(QStringLiteral("TrayRequests"));
}

TrayIconLocalServer::~TrayIconLocalServer()
{
    // The transport was created without a parent, so it has to be released here; deleteLater
    // leaves the deletion to the event loop of its own thread.
    transport->closeServer();
    transport->deleteLater();
}

bool TrayIconLocalServer::openServer(const QString &name)
{
    serverName = name;
    // Connecting only after a successful open keeps a refused second call from doubling the
    // connections, which would deliver each request twice.
    if (!transport->openServer(name))
        return false;
    connect(transport, &SingleOperationLocalServer::requestData, this,
            &TrayIconLocalServer::slotReceiveData);
    connect(this, &TrayIconLocalServer::responseData, transport,
            &SingleOperationLocalServer::svrResponseData);
    connect(transport, &SingleOperationLocalServer::socketStop, this,
            &TrayIconLocalServer::slotSocketStop);
    connect(transport, &SingleOperationLocalServer::socketFinished, this,
            &TrayIconLocalServer::singleSocketFinished);
    return true;
}

void TrayIconLocalServer::slotReceiveData(const QString &key, const QVariant &command,
                                          const QVariantList &arguments)
{
    emit requestData(key, command, arguments);
}

void TrayIconLocalServer::interruptArgumentProc(const QString &key, const QVariant &command,
                                                const QVariantList &arguments)
{
    emit requestData(key, command, arguments);
}

void TrayIconLocalServer::slotResponseData(const QString &key, QVariant command,
                                           QVariantList arguments)
{
    emit responseData(key, command, arguments);
}

void TrayIconLocalServer::singleSocketFinished()
{
    emit socketFinished();
}
