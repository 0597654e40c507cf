#pragma once

#include "ConnectionSource.h"
#include "LocalServerControlThread.h"
#include "SSLServerSettings.h"
#include "SourcePenalties.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QQueue>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <deque>
#include <map>

class QTimer;
class SSLServer;
class SSLServerCommuThread;

// The TLS console server: a thread whose event loop runs the listener and
// the bookkeeping of the connection threads, one per accepted connection.
// Requests go up under a session key per request; each reply goes back to
// the connection its session key names. The server control object moves
// the object into its own thread before starting it.
class SSLServerControlThread : public QThread
{
    Q_OBJECT
public:
    enum CONNECT_TYPE
    {
        CONNECT_TYPE_RESPONSE = 0,
        CONNECT_TYPE_DISCONNECT = 1
    };
    static constexpr int EVENT_NEW_CONNECTION = QEvent::User + 2;
    // How long a connection without a logon may stay under pressure.
    static constexpr int PRELOGON_UNDER_PRESSURE_MS = 3000;
    // A connection silent for this long may give its place to a newcomer.
    static constexpr qint64 SILENT_BEFORE_DISPLACED_MS = 1200;
    // A connection on probation: from its start to its logon.
    static constexpr qint64 PROBATION_PRELOGON_MS = 1200;
    // Connections of penalised sources held for their turn, in all and of
    // one source, and how often their turns come.
    static constexpr int WAITING_MAX = 64;
    static constexpr int WAITING_PER_SOURCE = 32;
    static constexpr int WAITING_TURN_MS = 200;
    // A source without a connection that has not connected for this long is
    // a newcomer: under pressure it waits for the next place ahead of the
    // sources that churn, a few at a time, a couple of connections each.
    static constexpr qint64 NEWCOMER_QUIET_MS = 5000;
    static constexpr qint64 WELL_ENDED_MEMORY_MS = 3600000;
    static constexpr int NEWCOMERS_WAITING_MAX = 16;
    static constexpr int NEWCOMER_WAITING_PER_SOURCE = 2;

    explicit SSLServerControlThread(QObject *parent = nullptr);
    ~SSLServerControlThread() override;

    // All of these before start.
    void setServerInfo(int port, const QHostAddress &address);
    void setSettings(const SSLServerSettings &settings) { m_settings = settings; }
    // Loads the identity once (making a self-signed one when both files are
    // missing); true when certificate and key are loaded.
    bool initSSL();

    // While the thread runs, from the controlling thread.
    bool isListening();
    // Tells every connection thread to stop; the controlling thread then
    // ends this thread's event loop and joins it.
    void execAbort();

    static QString createSessionKey(int socketKey, const QVariant &commandID);

public slots:
    bool sendResponse(QString sessionKey, QVariant commandID, QVariantList dataList);
    bool sendResponseDisconnect(QString sessionKey, QVariant commandID, QVariantList dataList);
    // The connection the logon belongs to; empty when none.
    void setLogonConnection(QString connectionKey);
    // A logon sent over the connection was answered: it ends unpenalised.
    // account is the one it logged on as; empty when it was refused.
    void setLogonAnswered(QString connectionKey, QString account, bool refused);

signals:
    // connectionKey names the TLS connection that carried the request.
    void signalAcceptRequest(QString sessionKey, QVariant commandID, QVariantList dataList,
                             QHostAddress clientAddress, QString connectionKey);
    void signalDisconnectedSSLSock();
    void signalNotifyConnectedSSLSock(int count);
    void connectionClosed(QString connectionKey);

protected:
    void run() override;
    void customEvent(QEvent *event) override;

private slots:
    void deleteSSLControl();
    void acceptNewConnection(int handle);
    void acceptRequest(QString threadKey, int socketKey, QVariant commandID, QVariantList dataList,
                       QHostAddress clientAddress);
    void detailThreadFinished(QString threadKey);
    void disconnectedSSLSock();
    // The waiting connections in the order they came: those whose source
    // is taken again start, those that waited as long as a handshake may
    // take are closed, and a penalised source's first ones may start on
    // probation.
    void serveWaiting();

private:
    bool startServer();
    bool sendResponseProc(const QString &sessionKey, const QVariant &commandID,
                          const QVariantList &dataList, CONNECT_TYPE type);
    void deleteSessionKey(const QString &sessionKey);
    void connectToCommuThread(SSLServerCommuThread *thread);
    void disconnectFromCommuThread(SSLServerCommuThread *thread);
    static void refuseHandle(int handle);
    struct Admission
    {
        bool admitted = false;
        // The connection whose place the new one takes, if any.
        SSLServerCommuThread *displaced = nullptr;
        // Refused for its source's penalty.
        bool penalised = false;
    };
    // A connection of a penalised source, held unserved for its turn.
    struct Waiting
    {
        int handle;
        ConnectionSource source;
        qint64 sinceMs;
        // A newcomer's, served before the others.
        bool newcomer = false;
    };
    void startConnection(int handle, const ConnectionSource &source, bool probation,
                         bool newcomer = false);
    // Ends displaced (if any) for a newcomer of source. Under m_mapMutex.
    void giveUpPlace(SSLServerCommuThread *displaced, const ConnectionSource &source);
    // Holds the connection of a penalised source for its turn; false when
    // too many wait already. Under m_mapMutex.
    bool holdForTurn(int handle, const ConnectionSource &source);
    // Holds a newcomer's connection for the next place; false when too
    // many wait already. Under m_mapMutex.
    bool holdNewcomer(int handle, const ConnectionSource &source);
    // Whether the source holds no connection and has not connected within
    // NEWCOMER_QUIET_MS (a newcomer's own waiting connections aside), or
    // its last connection ended well. Under m_mapMutex.
    bool isNewcomer(const ConnectionSource &source) const;
    // A connection of source was taken or refused now. Under m_mapMutex.
    void noteConnected(const ConnectionSource &source);
    // A newcomer's connection found the newcomers' waiting room full.
    // Under m_mapMutex.
    void noteNewcomerRefused(const ConnectionSource &source);
    // Newcomers' connections wait. Under m_mapMutex.
    bool newcomersWait() const;
    // Whether a new connection of source is taken: every connection costs a
    // thread, so their number is capped; one source may hold a quarter of
    // them, and a quarter is kept for sources that logged on lately (and
    // root's and the agent's own user's), shared per account, so peers that
    // connect and stay silent or guess, or log on with an account of their
    // own first, keep no known console out. Without a free place, it
    // may take that of a silent connection or of one that has had its
    // answer without a logon. A penalised source is refused
    // whatever is free, and while a newcomer waits, so is every other
    // source that is not known. Under m_mapMutex.
    Admission admits(const ConnectionSource &source, QString *why, bool newcomer = false) const;
    bool isKnown(const ConnectionSource &source) const;
    // Whose the source's recent logon was: the account, or the source
    // itself when it logged on as none (root's, say).
    QString accountOf(const ConnectionSource &source) const;
    // The connections without a logon of the sources of that account: all
    // its sources together may hold half the reserve. Under m_mapMutex.
    int accountHolds(const ConnectionSource &source) const;
    // The oldest connection without a logon that is silent past the time a
    // console takes to send its logon, or has had its answer, of the source
    // with the most such; none when that source holds fewer connections
    // than the newcomer's, which has sameSource. A newcomer's connection is
    // taken only by another newcomer before it has had the time any
    // connection has under pressure. Under m_mapMutex.
    SSLServerCommuThread *displaceable(const ConnectionSource &source, int sameSource,
                                       bool newcomer) const;
    // The sources that did not log on lately fill their part. Under
    // m_mapMutex.
    bool underPressure() const;
    // Under pressure every connection without a logon has a few seconds
    // from its accept to send one. Under m_mapMutex.
    void shortenUnderPressure();
    // A connection that ended without a logon that was answered, or whose
    // logon was refused under pressure: its source is refused for a while,
    // said once per period. Root and the agent's
    // user are no exception: a relay of theirs carries anybody.
    void penalise(const ConnectionSource &source);
    // Says refusals in the agent's log, at most once a second with their count.
    void logRefusal(const ConnectionSource &source, const QString &why);

    QMutex m_mapMutex;
    QMutex m_serverMutex;
    QQueue<int> m_pendingHandles;
    std::deque<Waiting> m_waiting;
    // When each source last connected (its newcomer's waits aside), and
    // since when each newcomer has been refused for a full waiting room: a
    // flood's sources stay newcomers no longer than a quiet spell.
    std::map<QString, qint64> m_lastConnectedMs;
    std::map<QString, qint64> m_newcomerSinceMs;
    // The sources whose last connection ended in a logon, or in the answer
    // that another console is logged on to a right password: they are
    // newcomers whenever they hold no connection (for an hour, once there
    // are many).
    std::map<QString, qint64> m_wellEnded;
    QElapsedTimer m_refusalLogged;
    int m_refusalsUnlogged = 0;
    QMap<QString, QString> m_sessionKeys;
    QMap<QString, SSLServerCommuThread *> m_commuThreads;
    SSLServer *m_sslServer = nullptr;
    // Runs while m_waiting holds a connection; the control thread's.
    QTimer *m_turns = nullptr;
    int m_port = -1;
    QHostAddress m_address{QHostAddress::Any};
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_initDone = false;
    const QString m_threadID;
    SSLServerSettings m_settings;
    SourcePenalties m_penalties;
    std::atomic<bool> m_aborting{false};
};
