#pragma once

#include "ConsoleLinkFrame.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <deque>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

class LocalConnectSocket;
class LocalListener;

// The local console server: listens on MAC_TEMPORARY() + its name, open to
// every local user, keeps the open connections by key, reads one request at
// a time from each and writes each reply to the connection its key names.
// Connections are capped in number, in all and per user, and a quarter of
// them is kept free for root and the agent's own user, so other users
// together cannot keep an administrator out; each other user holds only a
// small share before a logon, so a handful of them keep no other user's
// console out either; one that is not logged on is
// closed when it sends no complete request in time. Refusals are said in the
// agent's log, at most once a second with their count.
class LocalServer : public QObject
{
    Q_OBJECT
public:
    // A connection that sent nothing for this long may give its place to a
    // newcomer.
    static constexpr qint64 SILENT_BEFORE_DISPLACED_MS = 500;
    // Refused connections are closed after this long, at most this many
    // held at once.
    static constexpr qint64 REFUSED_HELD_MS = 1000;
    static constexpr int REFUSED_HELD_MAX = 128;

    explicit LocalServer(QObject *parent = nullptr);
    ~LocalServer() override;

    void setServerName(const QString &name);
    // How long the rest of a frame is waited for.
    void setReadTiming(ConsoleLinkFrame::Timing timing) { readTiming = timing; }
    struct Limits
    {
        int maxConnections = 64;
        int maxConnectionsPerUser = 16;
        // Of those, connections of one user other than root and the agent's
        // own before they log on; 0 for no such share (a server without
        // logons).
        int maxBeforeLogonPerUser = 0;
        // From the accept or the last reply to a complete request, while
        // the connection is not logged on.
        int requestTimeoutMs = 10000;
    };
    void setLimits(const Limits &value) { limits = value; }
    // Ends a wait for the rest of a frame; safe from any thread.
    void requestStop() { stopping.store(true); }

    // "Local_" descriptor "_" time stamp "_u" uid: the uid lets what a
    // connection asks for be shared out per user.
    QString createClientSockKey(qintptr descriptor, uid_t uid) const;
    bool responseData(LocalConnectSocket *connection, const QVariant &respMsg,
                      const QVariantList &respList);

public slots:
    bool start();
    void exit();
    bool responseData(QString socketKey, QVariant respMsg, QVariantList respList);
    bool responseDataStop(QString socketKey, QVariant respMsg, QVariantList respList);
    // The connection the logon belongs to; empty when none.
    void setLogonConnection(QString socketKey);
    // A logon sent over the connection was answered: without the logon it
    // has had its answer and may give its place as a silent one does.
    void setLogonAnswered(QString socketKey, QString account, bool refused);

signals:
    void receiveData(QString socketKey, QVariant msg, QVariantList dataList);
    void errorData(QString, QString);
    void stop();
    void signalNotiryConnectedLocalSock(int count);
    void signalDisconnectedLocalSock();
    void connectionClosed(QString socketKey);

private slots:
    void acceptConnection(int fd, uid_t uid);
    void receiveRequest(QString socketKey, QVariant commandId, QVariantList list);
    void refuseRequest(QString socketKey, int outcome);
    void closeIdle(QString socketKey);
    void closeSocket(QString socketKey);

private:
    bool admits(uid_t uid) const;
    // The connection whose place a newcomer of uid may take, when uid holds
    // none before a logon: the oldest of the user with the most such that is
    // silent or has had its answer without a logon. None otherwise.
    LocalConnectSocket *displaceable(uid_t uid) const;
    // Connections one user other than root and the agent's own may hold
    // before they log on.
    int preLogonShare() const;
    QString fullServerName() const;
    // Closes a refused connection a while later.
    void holdRefused(int fd);
    // Closes those held long enough, or all.
    void closeRefused(bool all);

    QMutex lock;
    QString serverName;
    LocalListener *m_listener = nullptr;
    Limits limits;
    // Taken once: the agent's user is not held to the shares of other users.
    const uid_t ownUid = ::geteuid();
    QElapsedTimer refusalLogged;
    int refusalsUnlogged = 0;
    QString logonKey;
    QMap<QString, LocalConnectSocket *> connections;
    std::deque<std::pair<int, QElapsedTimer>> refusedHeld;
    QTimer *refusedTimer = nullptr;
    const QVariant exitResponse{QStringLiteral("-1")};
    bool started = false;
    const QString threadIdText;
    std::atomic<bool> stopping{false};
    ConsoleLinkFrame::Timing readTiming;
};
