#include "SingleLocalClient.h"

#include "LocalIpcNames.h"
#include "LocalSocketBlock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

namespace {

enum class ReplyState
{
    Incomplete,
    Complete,
    Invalid
};

ReplyState replyState(QLocalSocket *socket)
{
    const qint64 length = localSocketBlockLength(socket->peek(kLocalSocketBlockHeaderSize));
    if (length < 0 && socket->bytesAvailable() < kLocalSocketBlockHeaderSize)
        return ReplyState::Incomplete;
    if (length < 0 || length > kLocalSocketBlockMaxBody)
        return ReplyState::Invalid;
    return socket->bytesAvailable() >= kLocalSocketBlockHeaderSize + length
               ? ReplyState::Complete
               : ReplyState::Incomplete;
}

// Runs a local event loop until done() holds, the socket leaves the connected
// state or the deadline passes; returns done().
template <typename Done>
bool runUntil(QLocalSocket *socket, const QDeadlineTimer &deadline, Done done)
{
    while (!done()) {
        if (socket->state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return done();
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(socket, &QLocalSocket::bytesWritten, &loop, &QEventLoop::quit);
        QObject::connect(socket, &QLocalSocket::stateChanged, &loop, &QEventLoop::quit);
        QObject::connect(socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
        if (!deadline.isForever())
            timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
        // Once the application quits no event loop of this thread runs any
        // more: waiting on would spin until the deadline (minutes for a
        // notice to the tray daemon) and hold up the exit.
        if (loop.exec() < 0)
            return done();
    }
    return true;
}

QDeadlineTimer deadlineFor(int timeoutMs)
{
    return timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
}

} // namespace

SingleLocalClient::SingleLocalClient(QObject *parent) : QObject(parent) {}

int SingleLocalClient::senderMessageForWait(QString name, QVariant command, QVariantList arguments,
                                            QVariant *replyCommand, QVariantList *replyArguments,
                                            int timeoutMs)
{
    const QDeadlineTimer deadline = deadlineFor(timeoutMs);
    const QString path = MAC_TEMPORARY() + name;
    // Without its socket file no server listens: fail as a refused connection
    // would, without making a socket. Notices go to servers that are often
    // absent (the tray daemon), each observation period.
    if (QDir::isAbsolutePath(path) && !QFileInfo::exists(path))
        return ResultNoConnection;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    const int connectWait = deadline.isForever() ? -1 : int(deadline.remainingTime());
    if (socket.state() != QLocalSocket::ConnectedState && !socket.waitForConnected(connectWait))
        return ResultNoConnection;

    const QByteArray block = makeLocalSocketBlock(command, arguments);
    if (socket.write(block) != block.size() || !waitForWritten(&socket, deadline)) {
        socket.abort();
        return ResultNotWritten;
    }
    if (!waitForReply(&socket, deadline)) {
        socket.abort();
        return ResultNoReply;
    }

    const qint64 length = localSocketBlockLength(socket.read(kLocalSocketBlockHeaderSize));
    QVariant readCommand;
    QVariantList readArguments;
    const bool valid = readLocalSocketBlockBody(socket.read(length), &readCommand, &readArguments);
    socket.disconnectFromServer();
    if (!valid)
        return ResultNoReply;
    if (replyCommand)
        *replyCommand = readCommand;
    if (replyArguments)
        *replyArguments = readArguments;
    return ResultReplied;
}

bool SingleLocalClient::waitTimeout(QLocalSocket *socket, int timeoutMs)
{
    return !waitForReply(socket, deadlineFor(timeoutMs));
}

bool SingleLocalClient::waitForWritten(QLocalSocket *socket, const QDeadlineTimer &deadline)
{
    socket->flush();
    return runUntil(socket, deadline, [socket] { return socket->bytesToWrite() == 0; });
}

bool SingleLocalClient::waitForReply(QLocalSocket *socket, const QDeadlineTimer &deadline)
{
    // The reply may come in several pieces: wait for the whole block the
    // length announces, not just for the first data.
    bool invalid = false;
    const bool complete = runUntil(socket, deadline, [socket, &invalid] {
        const ReplyState state = replyState(socket);
        invalid = state == ReplyState::Invalid;
        return state != ReplyState::Incomplete;
    });
    return complete && !invalid;
}
