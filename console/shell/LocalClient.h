#pragma once

#include "ClientResultCodes.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QLocalSocket;

// The console's link to the agent on this machine: one persistent local
// socket in the temporary directory, one request frame out and one reply
// frame back per exchange. The wait for a reply's length lets the calling
// thread's event loop run; the wait for the rest of it blocks.
class LocalClient : public QObject
{
    Q_OBJECT
public:
    explicit LocalClient(QObject *parent = nullptr);
    ~LocalClient() override;

    // name is appended to the temporary directory.
    RETURN_CODE_LOCAL_COMMUNICATION connectToServer(QString name);
    // Either output may be null.
    RETURN_CODE_LOCAL_COMMUNICATION senderMessageForWait(QVariant commandId, QVariantList request,
                                                         QVariant *replyCommandId,
                                                         QVariantList *replyList, int timeout);
    RETURN_CODE_LOCAL_COMMUNICATION sendMsgForWait(QLocalSocket *socket, QVariant commandId,
                                                   QVariantList request, QVariant *replyCommandId,
                                                   QVariantList *replyList, int timeout);
    // True when the wait for a reply's length ran out. A time-out below 1
    // waits without limit.
    bool waitTimeout(QLocalSocket *socket, int timeout);
    void disconnectFromServer();
    bool isConnected() const;

    // Limits of the wait for the rest of a reply once its length is in.
    static constexpr int kBodySliceMs = 3000;
    static constexpr int kBodySlices = 200;
    static constexpr int kLengthSliceMs = 500;

public slots:
    void abortProcessing();

private:
    // Drops the connection and whatever of a reply is buffered, so that the
    // next exchange cannot read a late or partial reply as its own.
    void dropConnection(QLocalSocket *socket);

    QLocalSocket *m_socket = nullptr;
    bool m_abort = false;
};
