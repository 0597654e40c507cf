/*
 * Reads one console connection as a small state machine, driven by the socket's arrivals and two
 * single-shot timers. A complete frame goes out as requestReceived and blocks further reading
 * until the owner has written the reply and calls resumeReading. A refused length, an undecodable
 * body or a late frame ends in fail(), after which nothing more is read. The signals carry the
 * key, so the owner sets it before start().
 */
#include "LocalConnectSocket.h"

#include "LocalSocketBlock.h"

#include <QLocalSocket>

LocalConnectSocket::LocalConnectSocket(QLocalSocket *socket, uid_t uid, QObject *parent)
    : QObject(parent), m_socket(socket), m_uid(uid)
{
    m_idleTimer.setSingleShot(true);
    m_frameTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (!m_awaitingReply && !m_loggedOn && m_socket)
            emit idleTimedOut(m_key);
    });
    // Re-armed by every arrival, so it fires only when a step brought
    // nothing or the frame's deadline has come.
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        if (m_frameOpen && !m_awaitingReply && !m_failed)
            fail(ConsoleLinkFrame::Outcome::TimedOut);
    });
    if (m_socket) {
        m_socket->setParent(this);
        connect(m_socket, &QLocalSocket::readyRead, this, &LocalConnectSocket::readFrame);
        connect(m_socket, &QLocalSocket::disconnected, this, &LocalConnectSocket::closeSocket);
    }
}

LocalConnectSocket::~LocalConnectSocket()
{
    exit();
}

void LocalConnectSocket::start(ConsoleLinkFrame::Timing timing, int requestTimeoutMs)
{
    m_timing = timing;
    m_requestTimeoutMs = requestTimeoutMs;
    m_started.start();
    setLoggedOn(false);
    armIdleTimer();
    // Bytes already buffered may bring no further readyRead, so one read is tried here.
    readFrame();
}

void LocalConnectSocket::setLoggedOn(bool loggedOn)
{
    m_loggedOn = loggedOn;
    // What may wait unread in the socket follows the frame cap.
    const qint64 cap =
        loggedOn ? ConsoleLinkFrame::kMaxLength : ConsoleLinkFrame::kMaxLengthBeforeLogon;
    // Room for the header plus the largest allowed body: with less, bytesAvailable() could never
    // reach a full frame and it would time out.
    if (m_socket)
        m_socket->setReadBufferSize(cap + ConsoleLinkFrame::kHeaderSize);
    if (loggedOn)
        m_idleTimer.stop();
    else
        armIdleTimer();
}

void LocalConnectSocket::armIdleTimer()
{
    // A request time-out of zero or less turns the idle limit off.
    if (m_loggedOn || m_awaitingReply || m_requestTimeoutMs <= 0)
        return;
    m_idleTimer.start(m_requestTimeoutMs);
}

void LocalConnectSocket::resumeReading()
{
    if (!m_awaitingReply)
        return;
    m_awaitingReply = false;
    m_answered = true;
    armIdleTimer();
    // A request sent before the reply went out waits in the buffer.
    QTimer::singleShot(0, this, &LocalConnectSocket::readFrame);
}

void LocalConnectSocket::armFrameTimer()
{
    // The shorter of step and remaining time wins: with a step of 2000 ms and a deadline of 5000
    // ms, 4200 ms into the frame the timer gets 800 ms. Past the deadline it gets 0.
    const qint64 left = m_timing.deadlineMs - m_frameStarted.elapsed();
    m_frameTimer.start(int(qBound<qint64>(0, qMin<qint64>(m_timing.stepMs, left), INT_MAX)));
}

void LocalConnectSocket::readFrame()
{
    if (!m_socket || m_awaitingReply || m_failed)
        return;
    const qint64 available = m_socket->bytesAvailable();
    if (available == 0)
        return;
    if (!m_frameOpen) {
        m_frameOpen = true;
        m_frameStarted.start();
    }
    if (available < ConsoleLinkFrame::kHeaderSize) {
        armFrameTimer();
        return;
    }
    // Only peeked, so a partial frame stays whole in the buffer and the next arrival parses it
    // from its header again.
    const qint64 length = localSocketBlockLength(m_socket->peek(ConsoleLinkFrame::kHeaderSize));
    const qint64 cap =
        m_loggedOn ? ConsoleLinkFrame::kMaxLength : ConsoleLinkFrame::kMaxLengthBeforeLogon;
    if (!ConsoleLinkFrame::acceptsLength(length, cap)) {
        fail(ConsoleLinkFrame::Outcome::Refused);
        return;
    }
    if (available < ConsoleLinkFrame::kHeaderSize + length) {
        if (m_frameStarted.elapsed() >= m_timing.deadlineMs) {
            fail(ConsoleLinkFrame::Outcome::TimedOut);
            return;
        }
        armFrameTimer();
        return;
    }
    m_frameTimer.stop();
    m_frameOpen = false;
    m_socket->read(ConsoleLinkFrame::kHeaderSize);
    QVariant commandId;
    QVariantList list;
    if (!ConsoleLinkFrame::decodeBody(m_socket->read(length), &commandId, &list)) {
        fail(ConsoleLinkFrame::Outcome::Refused);
        return;
    }
    m_idleTimer.stop();
    // Set before the emit, since a receiver that replies within the signal calls resumeReading(),
    // which does nothing unless a reply is awaited.
    m_awaitingReply = true;
    m_requested = true;
    m_requestedAt.start();
    emit requestReceived(m_key, commandId, list);
}

void LocalConnectSocket::fail(ConsoleLinkFrame::Outcome outcome)
{
    // Where the next frame would begin is lost with this one.
    m_failed = true;
    m_frameTimer.stop();
    m_idleTimer.stop();
    emit requestFailed(m_key, int(outcome));
}

void LocalConnectSocket::exit()
{
    m_idleTimer.stop();
    m_frameTimer.stop();
    if (m_socket) {
        // Cut first, so that the abort does not come back through closeSocket() as a disconnected
        // signal.
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        m_socket->close();
        m_socket = nullptr; // released with this object
    }
}

void LocalConnectSocket::closeSocket()
{
    emit disconnected(m_key);
}
