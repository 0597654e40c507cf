#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVariantList>

#include <atomic>

class QLocalServer;
class QLocalSocket;
class SingleLocalServerSocket;

// Serves single-request connections on MAC_TEMPORARY() + the server's name:
// reads one request block per connection, files the connection under a key,
// emits receiveData and writes the owner's answer (responseData) back on
// that connection. Only processes of the owning user or root are admitted.
// Connections are read side by side, each with one deadline for its whole
// request, so an idle or slow peer delays nobody else. Lives on a thread of
// its own (see SingleOperationLocalServer).
class SingleLocalServer : public QObject
{
    Q_OBJECT
public:
    // Overall time a connection gets to deliver its whole request: a local
    // peer writes its few bytes at once.
    static constexpr int kDefaultRequestTimeoutMs = 5000;
    // Time a reply gets to be written.
    static constexpr int kReplyWriteTimeoutMs = 30000;
    // Connections still delivering their request at one time; more are closed
    // at once.
    static constexpr int kMaxReadingConnections = 32;

    explicit SingleLocalServer(QObject *parent = nullptr,
                               int requestTimeoutMs = kDefaultRequestTimeoutMs);
    ~SingleLocalServer() override;

    void setServerName(const QString &name) { serverName = name; }
    QString getServerName() const { return serverName; }

    // Creates a listener if the server is running and has none.
    bool connectServer();
    // Files the connection under a new key and returns the key.
    QString addLocalSocket(SingleLocalServerSocket *connection);
    static QString createClientSockKey(qint64 descriptor);
    // Writes a reply on the connection and frees it; false for null.
    bool responseData(SingleLocalServerSocket *connection, QVariant command,
                      QVariantList arguments);
    QString errorMsg() const;

    // The reply given to a request that could not be read or was never
    // answered: the command "-1" and no arguments.
    static QVariant defaultReply() { return QVariant(QStringLiteral("-1")); }

public slots:
    bool start();
    void exit();
    // True when the key was pending and its reply was written.
    bool responseData(const QString &key, QVariant command, QVariantList arguments);
    void newReceiveSocket();

signals:
    void receiveData(const QString &key, const QVariant &command, const QVariantList &arguments);
    void errorData(const QString &text);
    // The server listens.
    void started();
    void stop();
    void finished();

private:
    QString fullServerName() const;
    void serveConnection(QLocalSocket *socket);
    // Takes the request once it is complete, refused or out of time.
    void readRequest(SingleLocalServerSocket *connection, bool timedOut);
    void closeWhenWritten(SingleLocalServerSocket *connection);
    void finishConnection(SingleLocalServerSocket *connection);

    QMutex pendingLock;
    QString serverName;
    QLocalServer *listener = nullptr;
    QMap<QString, SingleLocalServerSocket *> pending;
    // Connections whose request is still arriving, and those whose reply is.
    QSet<SingleLocalServerSocket *> reading;
    QSet<SingleLocalServerSocket *> writing;
    QString listenError;
    const int requestTimeoutMs;
    std::atomic<bool> stopping{false};
    bool running = false;
};
