/*
 * Emits each accepted descriptor as a signal and makes no socket.
 */
#include "CustomedTCPServer.h"

CustomedTCPServer::CustomedTCPServer(QObject *parent) : QTcpServer(parent) {}

void CustomedTCPServer::incomingConnection(qintptr descriptor)
{
    emit ConnectedDescriptor(descriptor);
}
