#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QThread>
#include <QVariant>

class ExternalCommunicationClient;

// Owns the agent client of one request adapter and the worker thread that
// holds it. The client is made at the first connect and dropped at the
// disconnect; every call into it runs on the caller's thread.
class ExternalCommClientOperation : public QObject
{
    Q_OBJECT
public:
    explicit ExternalCommClientOperation(QObject *parent = nullptr);
    ~ExternalCommClientOperation() override;

    // host is an address text (empty for this machine) or a name, which is
    // looked up: a name never falls back to the local link.
    int connectToServer(QString host, int port, QString serverName, int timeout);
    // The agent certificate that the last connect refused; null otherwise.
    QSslCertificate refusedCertificate() const;
    int sendRequest(int commandId, QList<QVariant> request);
    QList<QVariant> getResponseList();
    void disconnectFromServer();

private:
    void endWorker();

    ExternalCommunicationClient *m_client = nullptr;
    QThread m_worker;
};
