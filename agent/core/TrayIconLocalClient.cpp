/*
 * Hands each exchange to a SingleOperationLocalClient and returns its result and error code
 * unchanged; the reply pointers go straight to that transport, since no message is kept here.
 */
#include "TrayIconLocalClient.h"

#include "SingleOperationLocalClient.h"

TrayIconLocalClient::TrayIconLocalClient(QObject *parent)
    : QObject(parent), transport(new SingleOperationLocalClient(this))
{
}

bool TrayIconLocalClient::senderMessage(const QString &serverName, const QVariant &command,
                                        const QVariantList &arguments, QVariant *replyCommand,
                                        QVariantList *replyArguments, int timeoutMs)
{
    return transport->senderMessageForWait(serverName, command, arguments, replyCommand,
                                           replyArguments, timeoutMs);
}

int TrayIconLocalClient::getLastError()
{
    return transport->getLastError();
}
