/*
 * Passes each request, and the later question about its error, to the one inner client created
 * with this object, so a caller must ask for the error on the same object that sent the request.
 */
#include "TrayIconLocalSocketClient.h"

#include "SingleOperationLocalClient.h"

TrayIconLocalSocketClient::TrayIconLocalSocketClient(QObject *parent)
    : QObject(parent), client(new SingleOperationLocalClient(this))
{
}

TrayIconLocalSocketClient::~TrayIconLocalSocketClient()
{
    delete client;
}

bool TrayIconLocalSocketClient::senderMessage(const QString &serverName, const QVariant &data,
                                              const QVariantList &list, QVariant *replyData,
                                              QVariantList *replyList, int timeoutMs)
{
    return client->senderMessageForWait(serverName, data, list, replyData, replyList, timeoutMs);
}

int TrayIconLocalSocketClient::getLastError()
{
    return client->getLastError();
}
