#pragma once

#include "SingleLocalServer.h"

#include <QObject>
#include <QThread>
#include <QVariant>
#include <QVariantList>

// Runs a SingleLocalServer on a thread of its own and relays its requests to
// the owner's thread. One open-and-close cycle per object.
//
// Use: openServer(name); connect requestData to the request handler and
// answer every key with svrResponseData (now or later, on the owner's
// thread); socketStart tells that it listens, socketStop that it could not
// start (getLastError says why), socketFinished that it has stopped.
class SingleOperationLocalServer : public QObject
{
    Q_OBJECT
public:
    explicit SingleOperationLocalServer(
        QObject *parent = nullptr,
        int requestTimeoutMs = SingleLocalServer::kDefaultRequestTimeoutMs);
    ~SingleOperationLocalServer() override;

    // False when the server thread already runs. Whether the server really
    // listens is learnt later, from socketStop and getLastError.
    bool openServer(QString name);
    // The server thread's name in ps and /proc, before openServer.
    void setThreadName(const QString &name) { serverThread.setObjectName(name); }
    void closeServer();
    bool isSvrRunning() const;
    QString getLastError();

public slots:
    void svrErrorData(const QString &text);
    void svrResponseData(const QString &key, QVariant command, QVariantList arguments);
    void svrReceiveData(const QString &key, const QVariant &command, const QVariantList &arguments);

signals:
    void svrStart();
    void svrStop();
    void requestData(const QString &key, const QVariant &command, const QVariantList &arguments);
    void responseData(const QString &key, QVariant command, QVariantList arguments);
    void socketStart();
    void socketStop();
    void socketFinished();

private:
    QThread serverThread;
    SingleLocalServer *server = nullptr;
    QString lastError;
    const int requestTimeoutMs;
};
