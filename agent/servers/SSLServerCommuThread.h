#pragma once

#include "ConnectionSource.h"
#include "LocalServerControlThread.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <limits>

class CustomSSLSocket;

// One accepted TLS console connection, served in a thread of its own for as
// long as it lasts: handshake, then requests and replies in turn. Every wait
// on the network is a blocking wait in small steps that end at the stop
// flag, so the control thread can join the thread in bounded time.
class SSLServerCommuThread : public QThread
{
    Q_OBJECT
public:
    enum ERR_WAIT_ACCEPT
    {
        WAIT_ACCEPT_READY = 0,
        WAIT_ACCEPT_TIMEOUT = -1,
        WAIT_ACCEPT_NOT_ENCRYPTED = -2,
        WAIT_ACCEPT_IDLE = -3 // not logged on, and no request in time
    };

    static constexpr int START_DELAY_MS = 500;
    static constexpr int WAIT_STEP_MS = 500;
    static constexpr int WAIT_READY_READ_STEPS = 1200;
    static constexpr int READ_STEP_MS = 1000;
    static constexpr int CLOSE_WAIT_MS = 1000;
    static constexpr qint64 NO_DEADLINE = std::numeric_limits<qint64>::max();

    // Milliseconds of the monotonic clock the deadlines are given in.
    static qint64 nowMs();

    SSLServerCommuThread(int handle, QSslCertificate certificate, QSslKey key,
                         QObject *parent = nullptr);
    ~SSLServerCommuThread() override;

    // Before start: how long the handshake and the rest of a request may take.
    void setTimeouts(int handshakeTimeoutMs, int requestTimeoutMs);
    QString threadKey() const { return m_threadKey; }
    static QString createThreadKey(int handle);
    // Before start: the source the connection counts against; its key
    // carries it.
    void setSource(const ConnectionSource &source);
    const ConnectionSource &source() const { return m_source; }

    // Set by the control thread and by the thread's own end; ends every wait
    // at its next step.
    std::atomic<bool> m_stop{false};
    // Set by the control thread while the logon belongs to this connection:
    // it may then stay idle and send large frames.
    std::atomic<bool> m_loggedOn{false};
    // Until when the connection may stay without a logon, whatever its
    // time-outs; the control thread brings it forward under pressure.
    std::atomic<qint64> m_preLogonUntilMs{NO_DEADLINE};
    // When it was accepted, and whether a complete request has come since.
    const qint64 m_acceptedAtMs = nowMs();
    std::atomic<bool> m_requestSeen{false};
    // Whether the logon has ever belonged to this connection; the control
    // thread's alone.
    bool m_everLoggedOn = false;
    // Whether a logon sent over it was ever answered, accepted or not, and
    // whether it was refused (a wrong password, not another console's
    // logon) while the server was under pressure; the control thread's
    // alone.
    bool m_logonAnswered = false;
    bool m_refusedUnderPressure = false;
    // Its last logon was refused for a wrong password.
    bool m_logonRefused = false;
    // Whether a reply has gone to it while it held no logon; the control
    // thread's alone.
    bool m_answeredWithoutLogon = false;
    // Started on probation, while its source is refused.
    bool m_onProbation = false;
    // A newcomer's, started before the sources that churn: its place is not
    // given away before it has had its time to send a logon.
    bool m_newcomer = false;

public slots:
    void sendResponse(QString threadKey, QVariant commandID,
                      QVariantList dataList = QVariantList());
    // Writes the reply, reads nothing more and ends the thread, which closes
    // the connection after the reply.
    void sendResponseStop(QString threadKey, QVariant commandID,
                          QVariantList dataList = QVariantList());

signals:
    void signalFinished(QString threadKey);
    void signalAcceptRequest(QString threadKey, int socketKey, QVariant commandID,
                             QVariantList dataList, QHostAddress clientAddress);
    void signalDisconnectedSSLSock();
    void signalExecCmdProcess();

protected:
    void run() override;

private slots:
    void deleteSSLCommu();
    void execProcess();
    void socketDisconnect();
    void socketError(QAbstractSocket::SocketError error);
    bool execCmdProcess();

private:
    bool createSocket();
    bool acceptRequest();
    ERR_WAIT_ACCEPT waitAccepted();
    bool waitEncrypted();
    // Not logged on, and past the time it may stay so.
    bool preLogonOver() const;
    bool isSocketAvailable(QString *reason);
    void sendResponseValue(const QVariant &commandID, const QVariantList &dataList);
    void deleteSocket();
    void connectToSocket();
    void disconnectFromSocket();
    void endThread();

    QMutex m_mutex;
    QString m_threadKey;
    ConnectionSource m_source;
    int m_handle;
    CustomSSLSocket *m_sslSocket = nullptr;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_socketLinked = false;
    bool m_handleTaken = false;
    bool m_sending = false;
    qint64 m_nextBlockSize = 0;
    // Since the handshake or the last reply.
    QElapsedTimer m_idleSince;
    const QString m_threadID;
    int m_handshakeTimeoutMs;
    int m_requestTimeoutMs;
};
