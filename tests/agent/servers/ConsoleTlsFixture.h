#pragma once

#include <QAbstractSocket>
#include <QIODevice>
#include <QSslSocket>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

// Helpers shared by the console-server tests: a throwaway identity made by
// the openssl command, a verifying TLS 1.2+ console, frames on the wire and
// the number of threads this process runs.
namespace ConsoleTlsFixture {

// Writes a self-signed certificate for localhost and 127.0.0.1 and its RSA
// key into dir; false when the openssl command fails.
bool makeIdentity(const QString &dir, QString *certificatePath, QString *keyPath);

// A port on 127.0.0.1 that nothing listens on right now.
quint16 freePort();

// A console that trusts only certificatePath and completes the handshake;
// null when it cannot.
std::unique_ptr<QSslSocket> connectConsole(quint16 port, const QString &certificatePath,
                                           int timeoutMs = 5000);

// A console that pins an agent's own certificate, which names the agent's
// host rather than 127.0.0.1; null when the handshake fails.
std::unique_ptr<QSslSocket> connectAgent(quint16 port, const QString &certificatePath,
                                         int timeoutMs = 5000);
void sendFrame(QIODevice *device, const QVariant &commandId,
               const QVariantList &list = QVariantList());
// Waits, bounded and with this thread's events running, for one whole frame and returns its bytes
// (length included); empty when none came.
QByteArray readFrameBytes(QIODevice *device, int timeoutMs = 5000);
bool readFrame(QIODevice *device, QVariant *commandId, QVariantList *list, int timeoutMs = 5000);

// True when the peer closes the connection within timeoutMs.
bool waitClosed(QAbstractSocket *socket, int timeoutMs);

// The threads of this process, as the kernel counts them.
int threadCount();
// The count once no thread has started or ended for a second.
int settledThreadCount();

} // namespace ConsoleTlsFixture
