/*
 * Holds the connection settings until the first connectToServer() builds a control from them. The
 * setters must therefore run before that call. A disconnect keeps the control, so connecting again
 * uses the same one with the same settings.
 */
#include "ExternalCommunicationClient.h"

#include "ClientControl.h"
#include "ClientResultCodes.h"

#include <QThread>

ExternalCommunicationClient::ExternalCommunicationClient(QObject *parent)
    : QObject(parent), d(new Client)
{
    // Stands until setConnectTarget() overwrites it, which it does with whatever address it is
    // given, a null one included.
    d->address = QHostAddress(QHostAddress::LocalHost);
}

ExternalCommunicationClient::~ExternalCommunicationClient()
{
    if (!m_control)
        return;
    // The control and its sockets belong to the thread that made them.
    if (m_control->thread() == QThread::currentThread())
        delete m_control;
    else
        m_control->deleteLater();
}

void ExternalCommunicationClient::setConnectTarget(const QHostAddress &address, int port)
{
    d->address = address;
    d->port = port;
}

void ExternalCommunicationClient::setConnectTarget(const QString &serverName)
{
    d->serverName = serverName;
}

void ExternalCommunicationClient::setTimeout(int milliseconds)
{
    d->timeout = milliseconds;
}

int ExternalCommunicationClient::connectToServer()
{
    // The settings are handed over only here; later connects skip this step.
    if (!m_control)
        m_control = new ClientControl(d->address, d->port, d->timeout, d->serverName);
    return m_control->connectToServer();
}

QSslCertificate ExternalCommunicationClient::refusedCertificate() const
{
    return m_control ? m_control->refusedCertificate() : QSslCertificate();
}

int ExternalCommunicationClient::sendRequest(int commandId, QVariantList request)
{
    // Before the first connect the reply list needs no clearing: only an exchange through the
    // control fills it.
    if (!m_control)
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    // A failed exchange must not leave the previous reply to be read as its
    // own.
    d->responseList.clear();
    return m_control->sendRequest(commandId, request, &d->responseCommandId, &d->responseList);
}

int ExternalCommunicationClient::getResponseCommand() const
{
    return d->responseCommandId;
}

QVariantList ExternalCommunicationClient::getResponseList() const
{
    return d->responseList;
}

void ExternalCommunicationClient::disconnectFromServer()
{
    if (m_control)
        m_control->disconnectFromServer();
}
