#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSslCertificate>
#include <QString>
#include <QVariantList>

class ClientControl;

// The console's way to one agent: keeps the target and the last reply, makes
// the connection control at the first connect and forwards to it. A target
// set after that connect reaches only a new facade.
class ExternalCommunicationClient : public QObject
{
    Q_OBJECT
public:
    explicit ExternalCommunicationClient(QObject *parent = nullptr);
    ~ExternalCommunicationClient() override;

    void setConnectTarget(const QHostAddress &address, int port);
    void setConnectTarget(const QString &serverName);
    void setTimeout(int milliseconds);

    int connectToServer();
    QSslCertificate refusedCertificate() const;
    int sendRequest(int commandId, QVariantList request);
    int getResponseCommand() const;
    QVariantList getResponseList() const;
    void disconnectFromServer();

    static constexpr int kDefaultTimeoutMs = 600000;

private:
    class Client : public QSharedData
    {
    public:
        QHostAddress address;
        int port = -1;
        QString serverName;
        int timeout = kDefaultTimeoutMs;
        int responseCommandId = 0;
        QVariantList responseList;
    };

    QSharedDataPointer<Client> d;
    ClientControl *m_control = nullptr;
};
