#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class SingleOperationLocalServer;

// Stands in for the agent's tray server: answers each request by its
// COMMAND (and SHUT_PRE_COUNT) from a table, after an optional delay, and
// keeps what it was asked.
class FakeTrayAgent : public QObject
{
    Q_OBJECT
public:
    explicit FakeTrayAgent(QObject *parent = nullptr);
    ~FakeTrayAgent() override;

    // True once it listens.
    bool open();
    // The reply to a command; a request with SHUT_PRE_COUNT is looked up as
    // "COMMAND/count" first. Commands without a reply are not answered.
    void setReply(const QString &command, const QVariantMap &reply) { replies[command] = reply; }
    void setReplyDelayMs(int delay) { replyDelayMs = delay; }
    // "COMMAND" or "COMMAND/count" of every request, in order.
    QStringList requests() const { return seen; }
    void clearRequests() { seen.clear(); }

private:
    void answer(const QString &key, const QVariant &request);

    SingleOperationLocalServer *server = nullptr;
    QMap<QString, QVariantMap> replies;
    QStringList seen;
    int replyDelayMs = 0;
};
