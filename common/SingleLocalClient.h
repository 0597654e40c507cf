#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

class QDeadlineTimer;
class QLocalSocket;

// Sends one request to a single-request local server and waits for its one
// reply. The socket name is MAC_TEMPORARY() followed by the server's name.
class SingleLocalClient : public QObject
{
    Q_OBJECT
public:
    enum Result
    {
        ResultReplied = 0,
        ResultNoConnection = 1,
        ResultNoReply = 2,
        ResultNotWritten = 3,
    };

    explicit SingleLocalClient(QObject *parent = nullptr);

    // Returns one of Result. The whole exchange (connect, write, reply) has
    // one deadline of timeoutMs (none when timeoutMs <= 0). The outputs may be
    // null and are written only when the result is 0. The caller's events are
    // processed while it waits, so its own slots and timers may run.
    int senderMessageForWait(QString name, QVariant command, QVariantList arguments,
                             QVariant *replyCommand, QVariantList *replyArguments, int timeoutMs);

    // True when the time-out expired (or the server closed) before a whole
    // reply block was buffered, false once it is.
    bool waitTimeout(QLocalSocket *socket, int timeoutMs);

private:
    bool waitForReply(QLocalSocket *socket, const QDeadlineTimer &deadline);
    bool waitForWritten(QLocalSocket *socket, const QDeadlineTimer &deadline);
};
