#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class SingleOperationLocalClient;

// The daemon's request client: one request and its reply per call.
class TrayIconLocalSocketClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 600000;

    explicit TrayIconLocalSocketClient(QObject *parent = nullptr);
    ~TrayIconLocalSocketClient() override;

    // True when a reply was read; it is stored through the non-null pointers.
    bool senderMessage(const QString &serverName, const QVariant &data, const QVariantList &list,
                       QVariant *replyData = nullptr, QVariantList *replyList = nullptr,
                       int timeoutMs = kDefaultTimeoutMs);
    // 0 success, 1 no connection, 2 time-out, 3 write failed; reset by reading.
    int getLastError();

private:
    SingleOperationLocalClient *client = nullptr;
};
