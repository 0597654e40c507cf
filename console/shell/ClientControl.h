#pragma once

#include "ClientResultCodes.h"

#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class LocalClient;
class SSLClient;

// Connects the console to one agent: over the local socket when the address
// is this machine's loopback or null, over TLS otherwise. Turns the
// transports' results into the console's result codes and accepts only
// replies whose command id is an integer of a normal kind.
class ClientControl : public QObject
{
    Q_OBJECT
public:
    ClientControl(const QHostAddress &address, int port, int timeout, QString serverName,
                  QObject *parent = nullptr);
    ~ClientControl() override;

    int connectToServer();
    // The agent certificate the last TLS connect refused; null otherwise.
    QSslCertificate refusedCertificate() const;
    // responseList must not be null; responseCommandId may be.
    int sendRequest(int commandId, QVariantList request, int *responseCommandId,
                    QVariantList *responseList);
    int sendLocalRequest(QVariant commandId, QVariantList request, QVariant *replyCommandId,
                         QVariantList *replyList);
    int sendSSLRequest(QVariant commandId, QVariantList request, QVariant *replyCommandId,
                       QVariantList *replyList);
    void disconnectFromServer();

    static int convToCommuResult(RETURN_CODE_LOCAL_COMMUNICATION code);
    static bool isLocalHost(const QHostAddress &address);

public slots:
    void writeLog(QString title, QString text);

signals:
    void signalWriteLog(QString title, QString text);

private:
    QHostAddress m_address;
    int m_port;
    int m_timeout;
    QString m_serverName;
    LocalClient *m_localClient = nullptr;
    SSLClient *m_sslClient = nullptr;
};
