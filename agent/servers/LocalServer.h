#pragma once

#include "ConsoleLinkFrame.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <atomic>

class LocalConnectSocket;
class QLocalServer;

// The local console server: listens on MAC_TEMPORARY() + its name, open to
// every local user, keeps the open connections by key, reads one request at
// a time from each and writes each reply to the connection its key names.
class LocalServer : public QObject
{
    Q_OBJECT
public:
    explicit LocalServer(QObject *parent = nullptr);
    ~LocalServer() override;

    void setServerName(const QString &name);
    // How long the rest of a frame is waited for.
    void setReadTiming(ConsoleLinkFrame::Timing timing) { readTiming = timing; }
    // Ends a wait for the rest of a frame; safe from any thread.
    void requestStop() { stopping.store(true); }

    QString createClientSockKey(qintptr descriptor) const;
    bool responseData(LocalConnectSocket *connection, const QVariant &respMsg,
                      const QVariantList &respList);

public slots:
    bool start();
    void exit();
    bool responseData(QString socketKey, QVariant respMsg, QVariantList respList);
    bool responseDataStop(QString socketKey, QVariant respMsg, QVariantList respList);

signals:
    void receiveData(QString socketKey, QVariant msg, QVariantList dataList);
    void errorData(QString, QString);
    void stop();
    void signalNotiryConnectedLocalSock(int count);
    void signalDisconnectedLocalSock();

private slots:
    void receiveNewConnection();
    void receiveSocket(QString socketKey);
    void closeSocket(QString socketKey);

private:
    bool connectServer();
    void enableReading(LocalConnectSocket *connection);
    QString fullServerName() const;

    QMutex lock;
    QString serverName;
    QLocalServer *m_localsvr = nullptr;
    QMap<QString, LocalConnectSocket *> connections;
    const QVariant exitResponse{QStringLiteral("-1")};
    bool started = false;
    const QString threadIdText;
    std::atomic<bool> stopping{false};
    ConsoleLinkFrame::Timing readTiming;
};
