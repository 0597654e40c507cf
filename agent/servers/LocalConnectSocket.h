#pragma once

#include "ConsoleLinkFrame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <sys/types.h>

class QLocalSocket;

// One accepted console connection, read on its own as its bytes arrive, so
// that a slow sender delays nobody else. It takes one request at a time: the
// next is read once the previous one has its reply. Until it is logged on it
// takes only small frames and must send a complete request within the
// request time-out of its accept or its last reply.
class LocalConnectSocket : public QObject
{
    Q_OBJECT
public:
    LocalConnectSocket(QLocalSocket *socket, uid_t uid, QObject *parent = nullptr);
    ~LocalConnectSocket() override;

    QLocalSocket *socket() const { return m_socket; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    uid_t uid() const { return m_uid; }

    // timing bounds the rest of a frame; requestTimeoutMs the wait for a
    // complete request while not logged on. Starts the reading.
    void start(ConsoleLinkFrame::Timing timing, int requestTimeoutMs);
    void setLoggedOn(bool loggedOn);
    bool isLoggedOn() const { return m_loggedOn; }
    // No complete request has come since the start, for that long.
    bool silentFor(qint64 ms) const
    {
        return !m_requested && m_started.isValid() && m_started.hasExpired(ms);
    }
    qint64 startedMs() const { return m_started.isValid() ? m_started.msecsSinceReference() : 0; }
    // After the reply to the last request.
    void resumeReading();
    // A logon sent over it was answered (before its reply goes out).
    void setLogonAnswered() { m_logonAnswered = true; }
    // Its logon was refused; the reply is held by the pacing.
    void setLogonRefused() { m_logonRefused = true; }
    // Its request, a logon whose password check has not ended, has waited
    // that long: giving up its place drops that check unrun.
    bool waitingForCheck(qint64 ms) const
    {
        return !m_loggedOn && m_awaitingReply && !m_logonRefused && !m_logonAnswered &&
               m_requestedAt.isValid() && m_requestedAt.hasExpired(ms);
    }
    // Not logged on after an answer: its logon's, or a reply written.
    bool answeredWithoutLogon() const { return !m_loggedOn && (m_logonAnswered || m_answered); }

    // Aborts the socket and reads no more; the socket goes with this object.
    void exit();

signals:
    void requestReceived(QString socketKey, QVariant commandId, QVariantList list);
    // outcome is a ConsoleLinkFrame::Outcome: TimedOut or Refused.
    void requestFailed(QString socketKey, int outcome);
    void idleTimedOut(QString socketKey);
    void disconnected(QString socketKey);

private slots:
    void readFrame();
    void closeSocket();

private:
    void fail(ConsoleLinkFrame::Outcome outcome);
    void armIdleTimer();
    void armFrameTimer();

    QLocalSocket *m_socket;
    uid_t m_uid;
    QString m_key;
    ConsoleLinkFrame::Timing m_timing;
    int m_requestTimeoutMs = 0;
    QTimer m_idleTimer;
    QTimer m_frameTimer;
    QElapsedTimer m_frameStarted;
    bool m_frameOpen = false;
    bool m_awaitingReply = false;
    bool m_loggedOn = false;
    bool m_failed = false;
    bool m_requested = false;
    bool m_logonAnswered = false;
    bool m_logonRefused = false;
    bool m_answered = false;
    QElapsedTimer m_requestedAt;
    QElapsedTimer m_started;
};
