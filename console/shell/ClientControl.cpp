/*
 * Carries requests to an agent over one of two transports, chosen by the address in every call.
 * connectToServer() creates the transport client and must come before sendRequest(), which does
 * not create one. Both transports' outcomes end as the same set of result codes, and a reply is
 * also checked for a usable command id before it counts as success. disconnectFromServer()
 * discards the client, so a later connect starts with a new one.
 */
#include "ClientControl.h"

#include "ACPProtocolUtil.h"
#include "ConsoleLinkFrame.h"
#include "LocalClient.h"
#include "SSLClient.h"

#include <QDebug>

namespace {

bool isStopOrError(qint32 commandId)
{
    // The conversion to unsigned comes before the shift, so that a set top bit is not carried down
    // into the kind.
    const unsigned int kind = unsigned(commandId & ACPProtocolUtil::KIND_MASK) >> 16;
    return kind == ACPProtocolUtil::KIND_STOP || kind == ACPProtocolUtil::KIND_ERROR;
}

} // namespace

ClientControl::ClientControl(const QHostAddress &address, int port, int timeout, QString serverName,
                             QObject *parent)
    : QObject(parent), m_address(address), m_port(port), m_timeout(timeout),
      m_serverName(std::move(serverName))
{
}

ClientControl::~ClientControl()
{
    // The TLS client is created without a link to this object, so it has to be deleted here if no
    // disconnect came first.
    delete m_sslClient;
}

bool ClientControl::isLocalHost(const QHostAddress &address)
{
    return address.isNull() || address == QHostAddress(QHostAddress::LocalHost) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6);
}

int ClientControl::convToCommuResult(RETURN_CODE_LOCAL_COMMUNICATION code)
{
    // The two enums number their codes differently, so a cast would not do: local code 4, already
    // connected, becomes 6, whereas 4 here means an invalid target. There is no default case,
    // which lets a compiler warn about an enumerator without a case; one left out would come out
    // as success.
    switch (code) {
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT:
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_ERR_LOCAL_COMMU_TIMEOUT:
        return RETURN_ERR_COMMU_TIMEOUT;
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_ERR_LOCAL_COMMU_SEND_FAILED:
        return RETURN_ERR_COMMU_SEND_FAILED;
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED:
        return RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED;
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_ERR_LOCAL_COMMU_INVALID_RESPONSE:
        return RETURN_ERR_INVALID_RESPONSE_PARAM;
    case RETURN_CODE_LOCAL_COMMUNICATION::RETURN_LOCAL_COMMU_SUCCESS:
        break;
    }
    return RETURN_COMMU_SUCCESS;
}

int ClientControl::connectToServer()
{
    if (isLocalHost(m_address)) {
        // An empty name would leave only the common prefix as the socket name, so it is refused
        // before a client is created.
        if (m_serverName.isEmpty())
            return RETURN_ERR_COMMU_INVALID_TARGET;
        if (!m_localClient)
            m_localClient = new LocalClient(this);
        return convToCommuResult(m_localClient->connectToServer(LOCAL_SERVER_NAME + m_serverName));
    }
    // The client is kept even when connecting fails, because refusedCertificate() reads the
    // certificate from it. Ask for that certificate before disconnecting, which deletes the
    // client.
    if (!m_sslClient)
        m_sslClient = new SSLClient(m_address, m_port, m_timeout);
    return m_sslClient->connectToServer();
}

QSslCertificate ClientControl::refusedCertificate() const
{
    return m_sslClient ? m_sslClient->refusedCertificate() : QSslCertificate();
}

// The reply passes three checks: the transport's result, an id that reads as an integer, and the
// id's kind. The caller's command id is written only after all three, but the list goes to the
// transport before the id is checked, so its content counts only on success.
int ClientControl::sendRequest(int commandId, QVariantList request, int *responseCommandId,
                               QVariantList *responseList)
{
    const QVariant id(commandId);
    QVariant replyId;
    const int result = isLocalHost(m_address)
                           ? sendLocalRequest(id, request, &replyId, responseList)
                           : sendSSLRequest(id, request, &replyId, responseList);
    if (result != RETURN_COMMU_SUCCESS)
        return result;

    // The flag tells a missing or unreadable id from a genuine 0, since toInt() returns 0 for
    // both.
    bool ok = false;
    const int replyCommandId = replyId.toInt(&ok);
    if (!ok) {
        qWarning().noquote() << QString::fromUtf8(
            "ClientControl::sendRequest -\u3000RETURN_ERR_INVALID_RESPONSE_PARAM.");
        return RETURN_ERR_INVALID_RESPONSE_PARAM;
    }
    // The agent answers a request it will not serve, or a connection it is
    // closing, with the stop or error kind: that is no reply to use.
    if (isStopOrError(replyCommandId)) {
        qWarning() << "ClientControl::sendRequest - reply of the stop or error kind"
                   << replyCommandId;
        // Callers see the same code as for a missing connection, but the client is not closed or
        // deleted here.
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    }
    if (responseCommandId)
        *responseCommandId = replyCommandId;
    return RETURN_COMMU_SUCCESS;
}

int ClientControl::sendLocalRequest(QVariant commandId, QVariantList request,
                                    QVariant *replyCommandId, QVariantList *replyList)
{
    if (m_serverName.isEmpty())
        return RETURN_ERR_COMMU_INVALID_TARGET;
    // A request before connecting or after disconnecting ends here as not connected; the TLS path
    // reports the same situation as a failed send.
    if (!m_localClient)
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    // The timeout is passed with each local request, while the TLS client received it once, at
    // construction.
    return convToCommuResult(m_localClient->senderMessageForWait(commandId, request, replyCommandId,
                                                                 replyList, m_timeout));
}

int ClientControl::sendSSLRequest(QVariant commandId, QVariantList request,
                                  QVariant *replyCommandId, QVariantList *replyList)
{
    if (!m_sslClient)
        return RETURN_ERR_COMMU_SEND_FAILED;
    return m_sslClient->sendRequest(commandId, request, replyCommandId, replyList);
}

void ClientControl::disconnectFromServer()
{
    if (isLocalHost(m_address)) {
        if (m_localClient) {
            m_localClient->disconnectFromServer();
            delete m_localClient;
            // Reset so that a repeated disconnect does nothing and the next connect creates a new
            // client.
            m_localClient = nullptr;
        }
        return;
    }
    if (m_sslClient) {
        m_sslClient->disconnetFromServer();
        delete m_sslClient;
        m_sslClient = nullptr;
    }
}

void ClientControl::writeLog(QString title, QString text)
{
    emit signalWriteLog(title, text);
}
