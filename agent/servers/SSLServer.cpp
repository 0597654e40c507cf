/*
 * Emits each accepted handle as a signal; no QTcpSocket is made or queued here.
 */
#include "SSLServer.h"

void SSLServer::incomingConnection(qintptr handle)
{
    emit signalAcceptNewConnection(int(handle));
}
