/*
 * Gives tests a self-signed TLS identity, client sockets that verify against it, framed messages
 * to exchange, and waits for closed links and ending threads. makeIdentity() has to come first,
 * since both connect functions load the certificate it writes. Frames leave through sendFrame()
 * and return through readFrame(), which takes a whole frame from readFrameBytes() and decodes its
 * body. The waits for frames, closing and settled threads run the calling thread's events, so a
 * server in the same thread can answer, but its slots may run during the call. Failures are
 * returned as null, false or empty values.
 */
#include "ConsoleTlsFixture.h"

#include "ConsoleLinkFrame.h"
#include "LocalSocketBlock.h"
#include "ReservedPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>

namespace ConsoleTlsFixture {

bool makeIdentity(const QString &dir, QString *certificatePath, QString *keyPath)
{
    *certificatePath = dir + QStringLiteral("/console-cert.pem");
    *keyPath = dir + QStringLiteral("/console-key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   *keyPath, QStringLiteral("-out"), *certificatePath, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // The order matters: the exit status and code mean something only once the process has
    // finished. A program that can't be started or takes over 30 seconds gives false here.
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

quint16 freePort()
{
    return ReservedPort::take();
}

// Verifies the peer under the address it connects to, which works because the certificate lists
// 127.0.0.1. Returns null when the handshake fails or times out; otherwise the caller owns the
// socket.
std::unique_ptr<QSslSocket> connectConsole(quint16 port, const QString &certificatePath,
                                           int timeoutMs)
{
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    // Replaces the default authorities, so the self-signed certificate is its own root and no
    // other issuer is accepted.
    configuration.setCaCertificates(QSslCertificate::fromPath(certificatePath));
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(configuration);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!socket->waitForEncrypted(timeoutMs))
        return nullptr;
    return socket;
}

std::unique_ptr<QSslSocket> connectAgent(quint16 port, const QString &certificatePath,
                                         int timeoutMs)
{
    const QList<QSslCertificate> pinned = QSslCertificate::fromPath(certificatePath);
    // Without a certificate there is neither a root nor a name to verify against, so no connection
    // is tried.
    if (pinned.isEmpty())
        return nullptr;
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setCaCertificates(pinned);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(configuration);
    // Checks the peer under the certificate's common name instead of the address; with one from
    // makeIdentity() that is localhost.
    socket->setPeerVerifyName(pinned.first().subjectInfo(QSslCertificate::CommonName).value(0));
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!socket->waitForEncrypted(timeoutMs))
        return nullptr;
    return socket;
}

void sendFrame(QIODevice *device, const QVariant &commandId, const QVariantList &list)
{
    device->write(ConsoleLinkFrame::encode(commandId, list));
    // QLocalSocket is not a QAbstractSocket, so for it the frame is just queued and goes out when
    // its events are handled.
    if (auto *socket = qobject_cast<QAbstractSocket *>(device))
        socket->waitForBytesWritten(5000);
}

namespace {
bool closed(QIODevice *device)
{
    const auto *socket = qobject_cast<QAbstractSocket *>(device);
    // The two socket classes have separate state enums, hence two casts; another kind of device is
    // judged by isOpen() alone.
    const auto *local = qobject_cast<QLocalSocket *>(device);
    return !device->isOpen() || (socket && socket->state() == QAbstractSocket::UnconnectedState) ||
           (local && local->state() == QLocalSocket::UnconnectedState);
}

// Keeps this thread's events going while it waits: the server side of a
// test may need them to answer. A link the peer closed brings no more.
bool waitForBytes(QIODevice *device, qint64 count, const QElapsedTimer &timer, int timeoutMs)
{
    // The byte count is tested before the link's state, so data that arrived before the peer
    // closed still counts.
    while (device->bytesAvailable() < count) {
        if (timer.elapsed() >= timeoutMs || closed(device))
            return false;
        if (!device->waitForReadyRead(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
} // namespace

// One timer covers header and body, so the time-out holds for the whole frame.
QByteArray readFrameBytes(QIODevice *device, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    if (!waitForBytes(device, ConsoleLinkFrame::kHeaderSize, timer, timeoutMs))
        return QByteArray();
    // The header is peeked, not read: on a time-out a partial frame stays in the device, and on
    // success one read takes header and body together. With a length of 20 it waits for the header
    // size plus 20 bytes. A negative length is refused.
    const qint64 length = localSocketBlockLength(device->peek(ConsoleLinkFrame::kHeaderSize));
    if (length < 0 ||
        !waitForBytes(device, ConsoleLinkFrame::kHeaderSize + length, timer, timeoutMs))
        return QByteArray();
    return device->read(ConsoleLinkFrame::kHeaderSize + length);
}

// False may mean a time-out or a body that could not be decoded; in the second case the frame has
// already been taken from the device.
bool readFrame(QIODevice *device, QVariant *commandId, QVariantList *list, int timeoutMs)
{
    const QByteArray frame = readFrameBytes(device, timeoutMs);
    return !frame.isEmpty() &&
           ConsoleLinkFrame::decodeBody(frame.mid(ConsoleLinkFrame::kHeaderSize), commandId, list);
}

bool waitClosed(QAbstractSocket *socket, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (socket->state() != QAbstractSocket::UnconnectedState) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        // Waits in slices of at most 20 ms so that events get their turn in between: with 500 ms
        // left it waits 20, with 7 left it waits 7.
        socket->waitForDisconnected(int(qMin<qint64>(left, 20)));
        // Throws away what still arrives, so frames that matter have to be read before this
        // function is called.
        socket->readAll();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int threadCount()
{
    // Qt's pooled worker threads (host lookups and the like) come and go on
    // their own time-out, so they are left out of the count.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // The kernel ends the name with a line feed, hence the trimming. A thread whose name can't
        // be read is still counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            continue;
        ++count;
    }
    return count;
}

int settledThreadCount()
{
    // Threads of earlier cases may still be ending (slowly under the
    // sanitizers): wait until the count has held for a second.
    QElapsedTimer total;
    total.start();
    int count = threadCount();
    QElapsedTimer held;
    held.start();
    // A change after 0.8 seconds starts the second anew. After 15 seconds in total the latest
    // count is returned even if it has not settled.
    while (held.elapsed() < 1000 && total.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
        const int now = threadCount();
        if (now != count) {
            count = now;
            held.restart();
        }
    }
    return count;
}

} // namespace ConsoleTlsFixture
