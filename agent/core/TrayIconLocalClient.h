#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

class SingleOperationLocalClient;

// Sends one tray message to the daemon's socket and waits for its reply.
class TrayIconLocalClient : public QObject
{
    Q_OBJECT
public:
    explicit TrayIconLocalClient(QObject *parent = nullptr);

    // True when a reply was read.
    bool senderMessage(const QString &serverName, const QVariant &command,
                       const QVariantList &arguments, QVariant *replyCommand,
                       QVariantList *replyArguments, int timeoutMs);
    // 0 none, 1 no connection, 2 time-out, 3 write failed; reading resets it.
    int getLastError();

private:
    SingleOperationLocalClient *transport;
};
