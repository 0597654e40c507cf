/*
 * Serves one console connection over TLS on a thread of its own, one request at a time. The event
 * loop in run makes the socket and waits for a frame; acceptRequest emits the decoded request, and
 * the loop is then free until sendResponse writes the answer and starts the next wait. The waits
 * block the loop, so they go in short steps that watch m_stop. Until the connection is logged on,
 * its time and request size are limited. Once the loop quits, run releases the socket and reports
 * the end.
 */
#include "SSLServerCommuThread.h"

#include "ConsoleLinkFrame.h"
#include "ConsoleLinkTls.h"
#include "CustomSSLSocket.h"
#include "LocalSocketBlock.h"
#include "SSLServerSettings.h"
#include "UIServerLog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>

namespace {
using serverlog::logMessage;
} // namespace

SSLServerCommuThread::SSLServerCommuThread(int handle, QSslCertificate certificate, QSslKey key,
                                           QObject *parent)
    : QThread(parent), m_handle(handle), m_certificate(std::move(certificate)),
      m_key(std::move(key)), m_threadID(UIServerLog::threadIdText()),
      m_handshakeTimeoutMs(SSLServerSettings::DEFAULT_HANDSHAKE_TIMEOUT_MS),
      m_requestTimeoutMs(SSLServerSettings::DEFAULT_REQUEST_TIMEOUT_MS)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    setObjectName(QStringLiteral("ConsoleTLS %1").arg(handle));
    // The object lives in its own thread, so its timer and queued calls run in run's event loop.
    // Qt moves only an object without a parent.
    moveToThread(this);
    m_threadKey = createThreadKey(handle);
    // Direct, so emitting the signal runs the next wait inside sendResponse itself.
    connect(this, &SSLServerCommuThread::signalExecCmdProcess, this,
            &SSLServerCommuThread::execCmdProcess, Qt::DirectConnection);
}

SSLServerCommuThread::~SSLServerCommuThread()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // Set before quit, because a wait in progress blocks the event loop and ends early only
    // through this flag.
    m_stop.store(true);
    // Never destroyed while running: the owner joins first, and this is
    // the last guard.
    quit();
    wait();
}

// A timer just started reads the present moment on its own clock, so m_preLogonUntilMs has to be
// on that clock too, not on wall time.
qint64 SSLServerCommuThread::nowMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

bool SSLServerCommuThread::preLogonOver() const
{
    // A fixed moment, which replies do not push back as they do m_idleSince.
    return !m_loggedOn.load() && nowMs() >= m_preLogonUntilMs.load();
}

// The running thread reads these without a lock, so call this before it starts.
void SSLServerCommuThread::setTimeouts(int handshakeTimeoutMs, int requestTimeoutMs)
{
    m_handshakeTimeoutMs = handshakeTimeoutMs;
    m_requestTimeoutMs = requestTimeoutMs;
}

QString SSLServerCommuThread::createThreadKey(int handle)
{
    // The time in milliseconds keeps keys apart when the system reuses a handle number; handle 12
    // begins with REMOTE_12_.
    return QStringLiteral("REMOTE_%1_%2")
        .arg(std::abs(handle))
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

void SSLServerCommuThread::setSource(const ConnectionSource &source)
{
    m_source = source;
    // Changes the key that sendResponse compares in full, so it belongs before the key is given
    // out, and once only.
    m_threadKey += ConnectionSource::keyMark() + source.key();
}

void SSLServerCommuThread::run()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    QTimer::singleShot(START_DELAY_MS, this, &SSLServerCommuThread::execProcess);
    exec();
    // The socket lives in this thread, so it is released here, before the
    // thread ends.
    deleteSSLCommu();
}

void SSLServerCommuThread::deleteSSLCommu()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    m_stop.store(true);
    if (!m_sslSocket && !m_handleTaken) {
        // Stopped before the socket took the handle over: it is closed
        // here, or the peer would wait on a connection nobody serves.
        ::close(m_handle);
        // A second call must not close the number again, as the system may have given it to
        // another connection by then.
        m_handleTaken = true;
    }
    deleteSocket();
    // Comes last, so the socket is already released when the owner hears of it.
    emit signalFinished(m_threadKey);
}

void SSLServerCommuThread::endThread()
{
    // This only asks the event loop to return; the calling code runs on and has to return by
    // itself.
    quit();
}

void SSLServerCommuThread::execProcess()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    if (m_stop.load()) {
        endThread();
        return;
    }
    // On failure createSocket has already asked the thread to end.
    if (createSocket())
        execCmdProcess();
}

bool SSLServerCommuThread::createSocket()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // Made here rather than in the constructor, because a socket has to belong to the thread that
    // uses it.
    auto *socket = new CustomSSLSocket(this);
    if (!socket->setSocketDescriptor(m_handle, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite)) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR]createSocket is failed"));
        delete socket;
        // The handle was not taken over; it is closed at the end, so that
        // the peer learns of it and the place under the cap is freed.
        endThread();
        return false;
    }
    // From here on the socket closes the handle, and deleteSSLCommu no longer may.
    m_handleTaken = true;
    m_sslSocket = socket;
    connectToSocket();
    QSslConfiguration configuration = m_sslSocket->sslConfiguration();
    configuration.setProtocol(LINK_TLS_PROTOCOL);
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(m_key);
    // Asks the console for a certificate without requiring a valid one.
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    m_sslSocket->setSslConfiguration(configuration);
    // Only begins the handshake, with the configuration set above; waitEncrypted drives it to its
    // end.
    m_sslSocket->startServerEncryption();
    return true;
}

void SSLServerCommuThread::connectToSocket()
{
    // A second link would run each slot twice per signal.
    if (m_socketLinked || !m_sslSocket)
        return;
    connect(m_sslSocket, &QAbstractSocket::disconnected, this,
            &SSLServerCommuThread::socketDisconnect);
    connect(m_sslSocket, &QAbstractSocket::errorOccurred, this, &SSLServerCommuThread::socketError);
    m_socketLinked = true;
}

void SSLServerCommuThread::disconnectFromSocket()
{
    if (!m_socketLinked || !m_sslSocket)
        return;
    disconnect(m_sslSocket, nullptr, this, nullptr);
    m_socketLinked = false;
}

// Hands on at most one request per call; true means that one was emitted.
bool SSLServerCommuThread::execCmdProcess()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // Restarts with each reply, but not when the loop below goes round again.
    m_idleSince.start();
    for (;;) {
        const ERR_WAIT_ACCEPT result = waitAccepted();
        // Checked before the result, because a stopped wait answers WAIT_ACCEPT_TIMEOUT and would
        // go round once more.
        if (m_stop.load()) {
            endThread();
            return false;
        }
        if (result == WAIT_ACCEPT_TIMEOUT)
            continue; // an idle console keeps its connection
        if (result == WAIT_ACCEPT_IDLE) {
            logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] no complete request in %1 ms from a "
                                                   "connection that is not logged on; closed")
                                        .arg(m_requestTimeoutMs));
            endThread();
            return false;
        }
        // waitAccepted has already asked the thread to end.
        if (result == WAIT_ACCEPT_NOT_ENCRYPTED)
            return false;
        return acceptRequest();
    }
}

bool SSLServerCommuThread::waitEncrypted()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!m_sslSocket->isEncrypted()) {
        const qint64 left = m_handshakeTimeoutMs - elapsed.elapsed();
        if (m_stop.load() || left <= 0 || preLogonOver() ||
            m_sslSocket->state() != QAbstractSocket::ConnectedState)
            return false;
        // The result is not needed, as the loop asks isEncrypted again. With 40 ms left, the step
        // is at most 40 ms.
        m_sslSocket->waitForEncrypted(int(qMin<qint64>(WAIT_STEP_MS, left)));
    }
    return true;
}

SSLServerCommuThread::ERR_WAIT_ACCEPT SSLServerCommuThread::waitAccepted()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    QString reason;
    if (!isSocketAvailable(&reason)) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR]isSocketAvailable err ") + reason);
        endThread();
        // Ready although the socket is unusable: acceptRequest checks again and returns false.
        return WAIT_ACCEPT_READY;
    }
    if (!m_sslSocket->isEncrypted()) {
        logMessage(Q_FUNC_INFO, QStringLiteral("waitForConnected/waitForEncrypted...."));
        if (!waitEncrypted()) {
            logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] waitAccepted() failed. --> time out: "
                                                   "waitForEncrypted(%1)")
                                        .arg(m_handshakeTimeoutMs));
            endThread();
            return WAIT_ACCEPT_NOT_ENCRYPTED;
        }
        // The handshake has its own limit, so its time does not count against the request.
        m_idleSince.start();
    }
    // A header may already be buffered, and waitForReadyRead would wait for further bytes.
    if (m_sslSocket->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize)
        return WAIT_ACCEPT_READY;

    logMessage(Q_FUNC_INFO, QStringLiteral("waitForReadyRead...."));
    for (int step = 0; step < WAIT_READY_READ_STEPS; ++step) {
        // Before logon, 10000 ms allowed and 9950 gone leave a step of at most 50 ms. Once logged
        // on, the value may go negative and is not used.
        const qint64 idleLeft = m_requestTimeoutMs - m_idleSince.elapsed();
        if (!m_loggedOn.load() && (idleLeft <= 0 || preLogonOver()))
            return WAIT_ACCEPT_IDLE;
        m_sslSocket->waitForReadyRead(
            m_loggedOn.load() ? WAIT_STEP_MS : int(qMin<qint64>(WAIT_STEP_MS, idleLeft)));
        if (m_stop.load())
            return WAIT_ACCEPT_TIMEOUT;
        // A connection that has gone is ready too: the read that follows
        // finds it unusable and ends the thread.
        if (m_sslSocket->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize ||
            m_sslSocket->state() != QAbstractSocket::ConnectedState)
            return WAIT_ACCEPT_READY;
    }
    logMessage(Q_FUNC_INFO,
               QStringLiteral("[ERROR] waitAccepted() failed. --> time out: waitForReadyRead()"));
    return WAIT_ACCEPT_TIMEOUT;
}

bool SSLServerCommuThread::acceptRequest()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    QString reason;
    if (!isSocketAvailable(&reason)) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR]isSocketAvailable err ") + reason);
        endThread();
        return false;
    }
    const qint64 available = m_sslSocket->bytesAvailable();
    if (available < ConsoleLinkFrame::kHeaderSize) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] acceptRequest() failed."));
        logMessage(Q_FUNC_INFO, QStringLiteral("  bytesAvailable() = %1").arg(available));
        return false;
    }
    // Peeked, so the bytes stay in place for ConsoleLinkFrame::read; the length serves the log
    // lines below.
    m_nextBlockSize = localSocketBlockLength(m_sslSocket->peek(ConsoleLinkFrame::kHeaderSize));

    // Until the connection is logged on, the whole request must come within
    // the request time-out of the handshake or the last reply, and be small.
    const bool loggedOn = m_loggedOn.load();
    // Both limits follow from one reading of m_loggedOn, so a logon in between cannot mix them.
    ConsoleLinkFrame::Timing timing;
    timing.stepMs = READ_STEP_MS;
    // Before logon, the frame gets what remains of the idle time: with 10000 ms allowed and 9400
    // gone, 600. It is at least 1, so a spent limit does not turn zero or negative.
    timing.deadlineMs = loggedOn ? m_requestTimeoutMs
                                 : int(qMax<qint64>(1, m_requestTimeoutMs - m_idleSince.elapsed()));
    timing.maxLength =
        loggedOn ? ConsoleLinkFrame::kMaxLength : ConsoleLinkFrame::kMaxLengthBeforeLogon;
    QVariant commandID;
    QVariantList dataList;
    const ConsoleLinkFrame::Outcome outcome =
        ConsoleLinkFrame::read(m_sslSocket, m_stop, &commandID, &dataList, timing);
    const qint64 blockSize = m_nextBlockSize;
    m_nextBlockSize = 0;

    switch (outcome) {
    case ConsoleLinkFrame::Outcome::Complete:
        // Set before the signal, so whoever handles the request already finds it true.
        m_requestSeen.store(true);
        logMessage(Q_FUNC_INFO, QStringLiteral("<< Accept Request >> command = %1, size = %2")
                                    .arg(commandID.toString())
                                    .arg(blockSize));
        // No new wait begins here; control returns to the event loop, which can then deliver the
        // reply.
        emit signalAcceptRequest(m_threadKey, m_handle, commandID, dataList,
                                 m_sslSocket->peerAddress());
        return true;
    case ConsoleLinkFrame::Outcome::Stopped:
        endThread();
        return false;
    case ConsoleLinkFrame::Outcome::TooShort:
    case ConsoleLinkFrame::Outcome::TimedOut:
    case ConsoleLinkFrame::Outcome::Refused:
        break;
    }
    // A peer that has simply gone is not logged as a failed request.
    if (m_sslSocket->state() == QAbstractSocket::ConnectedState) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] acceptRequest() failed."));
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("  bytesAvailable() = %1").arg(m_sslSocket->bytesAvailable()));
        logMessage(Q_FUNC_INFO, QStringLiteral("  m_nextBlockSize  = %1").arg(blockSize));
    }
    // Where the next frame would begin is lost with this one, so the
    // connection ends rather than stay open unread.
    endThread();
    return false;
}

// The reason is written only on failure, and the pointer may be null.
bool SSLServerCommuThread::isSocketAvailable(QString *reason)
{
    if (!m_sslSocket) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] SSL socket is NULL."));
        if (reason)
            *reason = QStringLiteral("ERROR :: SSL socket is NULL.");
        return false;
    }
    if (m_sslSocket->state() != QAbstractSocket::ConnectedState) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] SSL socket state is not ConnectedState."));
        if (reason)
            *reason = QStringLiteral("ERROR :: SSL socket state is not ConnectedState.");
        return false;
    }
    return true;
}

// Writes the answer and then waits for the next request within the same call, so it may not return
// for a long time.
void SSLServerCommuThread::sendResponse(QString threadKey, QVariant commandID,
                                        QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO,
               QStringLiteral("threadKey %1 commandID %2").arg(threadKey).arg(commandID.toInt()));
    if (threadKey != m_threadKey) {
        logMessage(Q_FUNC_INFO, QStringLiteral("threadkey is different"));
        return;
    }
    {
        // sendResponseValue locks the same mutex, so this lock ends with its block, before that
        // call.
        QMutexLocker locker(&m_mutex);
        if (m_sending) {
            logMessage(Q_FUNC_INFO, QStringLiteral("sendResponse is processing"));
            return;
        }
    }
    QString reason;
    if (!isSocketAvailable(&reason)) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR]isSocketAvailable err ") + reason);
        endThread();
        return;
    }
    sendResponseValue(commandID, dataList);
    emit signalExecCmdProcess();
}

// Gives the connection's last answer: no further wait follows, and the thread ends even if the
// socket could not take the reply. A foreign key, or a write in progress, leaves the connection as
// it is.
void SSLServerCommuThread::sendResponseStop(QString threadKey, QVariant commandID,
                                            QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO,
               QStringLiteral("threadKey %1 commandID %2").arg(threadKey).arg(commandID.toInt()));
    if (threadKey != m_threadKey)
        return;
    {
        QMutexLocker locker(&m_mutex);
        if (m_sending)
            return;
    }
    QString reason;
    if (!isSocketAvailable(&reason)) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR]isSocketAvailable err ") + reason);
    } else {
        sendResponseValue(commandID, dataList);
    }
    // The thread itself ends after the write, so nothing can close the
    // connection before the reply has gone out.
    endThread();
}

// The mutex guards the flag, not the write, so a caller arriving meanwhile sees m_sending and
// turns away instead of blocking.
void SSLServerCommuThread::sendResponseValue(const QVariant &commandID,
                                             const QVariantList &dataList)
{
    {
        QMutexLocker locker(&m_mutex);
        m_sending = true;
    }
    ConsoleLinkFrame::write(m_sslSocket, commandID, dataList);
    // Sends what the system takes at once; the rest stays buffered for later waits or the closing
    // in deleteSocket.
    m_sslSocket->flush();
    m_nextBlockSize = 0;
    QMutexLocker locker(&m_mutex);
    m_sending = false;
}

// May run from inside a blocking wait on this thread, so it leaves the socket in place; deleting
// it here would pull it from under that wait.
void SSLServerCommuThread::socketDisconnect()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("Socket is disconnected from the client."));
    emit signalDisconnectedSSLSock();
    endThread();
}

// Only logs; a lost connection is ended by socketDisconnect or the next state check.
void SSLServerCommuThread::socketError(QAbstractSocket::SocketError error)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("ERROR :: socketError() errcode = %1 msg = %2")
                                .arg(int(error))
                                .arg(m_sslSocket ? m_sslSocket->errorString() : QString()));
}

void SSLServerCommuThread::deleteSocket()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    if (!m_sslSocket)
        return;
    // Unlinked first, or closing the socket here would be reported as a disconnect by the client.
    disconnectFromSocket();
    if (m_sslSocket->state() != QAbstractSocket::UnconnectedState) {
        // Data still buffered is sent before the connection closes, and the wait below gives that
        // up to CLOSE_WAIT_MS.
        m_sslSocket->disconnectFromHost();
        if (m_sslSocket->state() != QAbstractSocket::UnconnectedState)
            m_sslSocket->waitForDisconnected(CLOSE_WAIT_MS);
    }
    m_sslSocket->close();
    delete m_sslSocket;
    // Makes a second call do nothing and isSocketAvailable answer false.
    m_sslSocket = nullptr;
}
