#include "ExternalCommClientOperation.h"

#include "ClientResultCodes.h"
#include "DiagnosticPause.h"
#include "ExternalCommunicationClient.h"

#include <QDebug>
#include <QHostAddress>
#include <QHostInfo>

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

} // namespace

ExternalCommClientOperation::ExternalCommClientOperation(QObject *parent) : QObject(parent) {}

ExternalCommClientOperation::~ExternalCommClientOperation()
{
    if (m_client) {
        m_client->disconnectFromServer();
        delete m_client;
        m_client = nullptr;
    }
    endWorker();
}

int ExternalCommClientOperation::connectToServer(QString host, int port, QString serverName,
                                                 int timeout)
{
    // A failed connect keeps its client: only a disconnect lets the next
    // connect choose a new target.
    if (m_client)
        return m_client->connectToServer();

    QHostAddress address;
    if (!targetAddress(host, &address)) {
        qWarning() << "ExternalCommClientOperation::connectToServer - host not found";
        return RETURN_ERR_COMMU_INVALID_TARGET;
    }

    m_client = new ExternalCommunicationClient;
    m_client->moveToThread(&m_worker);
    connect(&m_worker, &QThread::finished, m_client, &QObject::deleteLater);
    m_worker.start(QThread::InheritPriority);

    m_client->setConnectTarget(address, port);
    m_client->setConnectTarget(serverName);
    m_client->setTimeout(timeout);
    return m_client->connectToServer();
}

QSslCertificate ExternalCommClientOperation::refusedCertificate() const
{
    return m_client ? m_client->refusedCertificate() : QSslCertificate();
}

int ExternalCommClientOperation::sendRequest(int commandId, QList<QVariant> request)
{
    if (!m_client)
        return RETURN_ERR_COMMU_SEND_FAILED;
    return m_client->sendRequest(commandId, request);
}

QList<QVariant> ExternalCommClientOperation::getResponseList()
{
    return m_client ? m_client->getResponseList() : QList<QVariant>();
}

void ExternalCommClientOperation::disconnectFromServer()
{
    if (!m_client)
        return;
    m_client->disconnectFromServer();
    delete m_client;
    m_client = nullptr;
    endWorker();
    handleLog(QStringLiteral("ExternalCommClientOperation::disconnectFromServer done"));
}

void ExternalCommClientOperation::endWorker()
{
    m_worker.quit();
    m_worker.wait();
}
