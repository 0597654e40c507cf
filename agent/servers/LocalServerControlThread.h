#pragma once

#include "ConsoleLinkFrame.h"
#include "LocalServer.h"

#include <QHostAddress>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantList>
#include <QWaitCondition>

// The client address travels with every request in queued signals.
Q_DECLARE_METATYPE(QHostAddress)

// The thread of one local console server. The object is moved into the
// thread it runs, so the server, its endpoints and connections all live
// there; the server control object reaches it by queued calls only.
class LocalServerControlThread : public QThread
{
    Q_OBJECT
public:
    explicit LocalServerControlThread(QObject *parent = nullptr);
    ~LocalServerControlThread() override;

    // Creates and wires the server; before the thread is moved and started.
    void initServer(const QString &name);
    // How long the server waits for the rest of a frame; before initServer.
    void setReadTiming(ConsoleLinkFrame::Timing timing) { readTiming = timing; }
    // The caps and the request time-out; before initServer.
    void setLimits(const LocalServer::Limits &value) { limits = value; }
    // After start: whether the server came up, waiting for it to tell.
    bool waitForStart();
    // Ends a wait for the rest of a frame; from the controlling thread.
    void execAbort();

public slots:
    bool sendResponse(QString sessionKey, QVariant commandID, QVariantList dataList);
    bool sendResponseStop(QString sessionKey, QVariant commandID, QVariantList dataList);
    void setLogonConnection(QString sessionKey);
    // A logon of the connection was answered (see LocalServer).
    void setLogonAnswered(QString sessionKey, QString account, bool refused);

signals:
    void signalAcceptRequest(QString, QVariant, QVariantList, QHostAddress);
    void serverFinished();
    void signalDisconnectedLocalSock();
    void signalNotiryConnectedLocalSock(int count);
    void connectionClosed(QString sessionKey);

protected:
    void run() override;

private slots:
    void acceptRequest(QString sessionKey, QVariant cmd, QVariantList dataList);
    void slotErrorData(QString msg, QString data);
    void slotFinished();
    void disconnectedLocalSock();
    void notifyConnectedLocalSock(int count);

private:
    QReadWriteLock lock;
    LocalServer *server = nullptr;
    bool initialised = false;
    const QString threadIdText;
    ConsoleLinkFrame::Timing readTiming;
    LocalServer::Limits limits;
    QMutex startLock;
    QWaitCondition startDecided;
    int startResult = 0; // 1 up, -1 failed, 0 not yet
};
