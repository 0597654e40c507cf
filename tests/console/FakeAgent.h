/*
 * Runs a scripted server on a worker thread while the test drives it from its own. Calls that
 * touch the servers or sockets go through onThread(), which waits for the worker, while counters,
 * recorded bytes and reply sources are shared under the mutex. Both listeners pass accepted
 * sockets to serve(), which cuts the incoming bytes into frames and gives each body to respond().
 * A reply or responder must be in place before the request arrives, since an unanswered request is
 * not revisited. The free function at the end makes key and certificate files that listenTls() can
 * load.
 */
#pragma once

#include "ConsoleLinkFrame.h"
#include "LocalIpcNames.h"

#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QQueue>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>

// An agent's console server as the console meets it, on a thread of its own
// (the console's reply waits block): it listens on a local socket or over
// TLS, counts the request frames it receives, keeps their bytes and answers
// each with the next queued reply, or not at all when none is queued.
class FakeAgent
{
public:
    // What is written for one request: first at once, then second after
    // delayMs (when not empty).
    struct Reply
    {
        QByteArray first;
        int delayMs = 0;
        QByteArray second;
    };

    static QByteArray frame(const QVariant &id, const QVariantList &list = QVariantList())
    {
        return ConsoleLinkFrame::encode(id, list);
    }
    static Reply answer(const QVariant &id, const QVariantList &list = QVariantList())
    {
        return Reply{frame(id, list), 0, QByteArray()};
    }
    // Cuts a reply in two to test partial reads: 10 bytes with at = 3 sends 3 bytes at once and 7
    // after delayMs. If at equals the size, the second part is empty and no timer is started.
    static Reply split(const QByteArray &bytes, int at, int delayMs)
    {
        return Reply{bytes.left(at), delayMs, bytes.mid(at)};
    }

    // Answers a request from its command id and list; when set, it is used
    // in place of the queue.
    using Responder = std::function<QByteArray(const QVariant &, const QVariantList &)>;

    FakeAgent()
    {
        // onThread() posts its work to this object, so its thread decides where the work runs.
        context.moveToThread(&thread);
        thread.start();
    }
    ~FakeAgent()
    {
        // The accepted sockets are children of their server and go with it. They belong to the
        // worker thread, so they are deleted there, while its event loop still runs and before
        // quit().
        onThread([this] {
            delete local;
            delete tcp;
        });
        thread.quit();
        thread.wait();
    }

    bool listenLocal(const QString &serverName)
    {
        bool ok = false;
        onThread([&] {
            local = new QLocalServer;
            QDir().mkpath(MAC_TEMPORARY());
            // A socket file left by an earlier run would make listen() fail on Unix.
            QLocalServer::removeServer(MAC_TEMPORARY() + LOCAL_SERVER_NAME + serverName);
            ok = local->listen(MAC_TEMPORARY() + LOCAL_SERVER_NAME + serverName);
            QObject::connect(local, &QLocalServer::newConnection, local, [this] {
                // One signal may stand for several waiting connections, so the queue is emptied
                // each time.
                while (QLocalSocket *socket = local->nextPendingConnection())
                    serve(socket);
            });
        });
        return ok;
    }

    bool listenTls(const QString &certificatePath, const QString &keyPath,
                   const QHostAddress &address = QHostAddress(QStringLiteral("127.0.0.2")))
    {
        bool ok = false;
        onThread([&] {
            QFile keyFile(keyPath);
            keyFile.open(QIODevice::ReadOnly);
            const QByteArray keyBytes = keyFile.readAll();
            // The key type is not known beforehand: a key that does not parse as EC comes out null
            // and is tried as RSA.
            QSslKey key(keyBytes, QSsl::Ec);
            if (key.isNull())
                key = QSslKey(keyBytes, QSsl::Rsa);
            const QSslCertificate certificate = QSslCertificate::fromPath(certificatePath).value(0);
            tcp = new TlsListener([this, certificate, key](qintptr descriptor) {
                auto *socket = new QSslSocket(tcp);
                socket->setSocketDescriptor(descriptor);
                socket->setProtocol(QSsl::AnyProtocol);
                socket->setLocalCertificate(certificate);
                socket->setPrivateKey(key);
                socket->setPeerVerifyMode(QSslSocket::VerifyNone);
                // The protocol is known only once the handshake is done. Until then protocol()
                // returns UnknownProtocol, and with several connections the latest handshake wins.
                QObject::connect(socket, &QSslSocket::encrypted, socket, [this, socket] {
                    QMutexLocker locker(&mutex);
                    negotiated = socket->sessionProtocol();
                });
                // The handlers are connected before the handshake starts, so accepted() also
                // counts connections whose handshake later fails.
                serve(socket);
                socket->startServerEncryption();
            });
            // No port is given, so the system picks a free one; port() tells the test which.
            ok = tcp->listen(address);
        });
        return ok;
    }

    quint16 port()
    {
        quint16 result = 0;
        onThread([&] { result = tcp ? tcp->serverPort() : 0; });
        return result;
    }

    void queue(const Reply &reply)
    {
        QMutexLocker locker(&mutex);
        replies.enqueue(reply);
    }
    // While a responder is set the queue is left untouched; setting an empty one returns to the
    // queue. It runs on the worker thread with the mutex held, so it must not call this object's
    // public methods, which would deadlock.
    void setResponder(Responder responder)
    {
        QMutexLocker locker(&mutex);
        this->responder = std::move(responder);
    }
    // Closes every connection it holds.
    void dropConnections()
    {
        onThread([this] {
            // Entries whose socket has been destroyed are null, fail both casts and are skipped.
            // The list is used only on the worker thread and so needs no lock.
            for (const QPointer<QIODevice> &device : qAsConst(connections)) {
                if (auto *socket = qobject_cast<QLocalSocket *>(device.data()))
                    socket->abort();
                else if (auto *tls = qobject_cast<QSslSocket *>(device.data()))
                    tls->abort();
            }
        });
    }

    int frames()
    {
        QMutexLocker locker(&mutex);
        return frameCount;
    }
    // Holds all bytes read so far from every connection, including a frame still incomplete, which
    // frames() does not count yet. Over TLS these are the decrypted bytes.
    QByteArray received()
    {
        QMutexLocker locker(&mutex);
        return bytes;
    }
    int accepted()
    {
        QMutexLocker locker(&mutex);
        return connectionCount;
    }
    // Connections the console has closed.
    int closed()
    {
        QMutexLocker locker(&mutex);
        return closedCount;
    }
    QSsl::SslProtocol protocol()
    {
        QMutexLocker locker(&mutex);
        return negotiated;
    }

private:
    class TlsListener : public QTcpServer
    {
    public:
        explicit TlsListener(std::function<void(qintptr)> accept) : accept(std::move(accept)) {}

    protected:
        // Passes on the raw descriptor in place of the base class's plain QTcpSocket, so that the
        // callback can build a QSslSocket on it.
        void incomingConnection(qintptr descriptor) override { accept(descriptor); }

    private:
        std::function<void(qintptr)> accept;
    };

    // Blocks until the work is done, which lets callers capture locals by reference. Calling it
    // from the worker thread itself would deadlock.
    void onThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
    }

    void serve(QIODevice *device)
    {
        {
            QMutexLocker locker(&mutex);
            ++connectionCount;
        }
        connections.append(device);
        // Runs on any disconnect, so connections aborted by dropConnections() are counted too.
        auto countClose = [this] {
            QMutexLocker locker(&mutex);
            ++closedCount;
        };
        if (auto *socket = qobject_cast<QLocalSocket *>(device))
            QObject::connect(socket, &QLocalSocket::disconnected, socket, countClose);
        else if (auto *tls = qobject_cast<QSslSocket *>(device))
            QObject::connect(tls, &QSslSocket::disconnected, tls, countClose);
        // Each connection has its own buffer of unparsed bytes, which must outlive single
        // readyRead calls and is freed with the socket.
        auto *pending = new QByteArray;
        QObject::connect(device, &QObject::destroyed, [pending] { delete pending; });
        QObject::connect(device, &QIODevice::readyRead, device, [this, device, pending] {
            const QByteArray chunk = device->readAll();
            pending->append(chunk);
            {
                QMutexLocker locker(&mutex);
                bytes.append(chunk);
            }
            // A read may end inside a frame or hold several. With one and a half frames buffered,
            // the first is answered and the half waits for the next readyRead.
            while (pending->size() >= ConsoleLinkFrame::kHeaderSize) {
                QDataStream head(*pending);
                qint64 length = 0;
                head >> length;
                // The length counts the body only, so a body of 20 bytes needs kHeaderSize + 20
                // bytes in the buffer.
                if (pending->size() < ConsoleLinkFrame::kHeaderSize + length)
                    break;
                const QByteArray body = pending->mid(ConsoleLinkFrame::kHeaderSize, int(length));
                pending->remove(0, ConsoleLinkFrame::kHeaderSize + int(length));
                respond(device, body);
            }
        });
    }

    void respond(QIODevice *device, const QByteArray &body)
    {
        Reply reply;
        bool haveReply = false;
        {
            QMutexLocker locker(&mutex);
            // Counted before a reply is chosen, so requests left unanswered are included.
            ++frameCount;
            if (responder) {
                QVariant id;
                QVariantList list;
                ConsoleLinkFrame::decodeBody(body, &id, &list);
                reply.first = responder(id, list);
                haveReply = true;
            } else if (!replies.isEmpty()) {
                reply = replies.dequeue();
                haveReply = true;
            }
        }
        if (!haveReply)
            return;
        device->write(reply.first);
        if (reply.second.isEmpty())
            return;
        QPointer<QIODevice> target(device);
        // The socket is the timer's context, so the delayed part is dropped if the socket is
        // destroyed first. The worker's event loop stays free during the delay.
        QTimer::singleShot(reply.delayMs, device, [target, rest = reply.second] {
            if (target)
                target->write(rest);
        });
    }

    QThread thread;
    QObject context;
    QLocalServer *local = nullptr;
    TlsListener *tcp = nullptr;
    QList<QPointer<QIODevice>> connections;

    // Guards the members below, which the worker and the test thread both use.
    QMutex mutex;
    QQueue<Reply> replies;
    Responder responder;
    int frameCount = 0;
    int connectionCount = 0;
    int closedCount = 0;
    QByteArray bytes;
    QSsl::SslProtocol negotiated = QSsl::UnknownProtocol;
};

// Self-signed certificates made with the openssl command, as an agent makes
// its own at first start.
inline bool makeSelfSignedPair(const QString &dir, const QString &name)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // Writes name.key and name.pem into dir; "-nodes" leaves the key without a passphrase, as
    // listenTls() supplies none.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=" + name, "-keyout",
                   QDir(dir).filePath(name + ".key"), "-out", QDir(dir).filePath(name + ".pem")});
    // The wait also fails if openssl cannot be started or takes over 30 seconds; the exit code is
    // read only after it has finished.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        qWarning().noquote() << "openssl failed:" << openssl.readAll();
        return false;
    }
    return true;
}
