#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

// One request and reply through SingleLocalClient, keeping the result code
// for a later look.
class SingleOperationLocalClient : public QObject
{
    Q_OBJECT
public:
    explicit SingleOperationLocalClient(QObject *parent = nullptr);

    // True exactly when a reply was received (result code 0).
    bool senderMessageForWait(QString name, QVariant command, QVariantList arguments,
                              QVariant *replyCommand, QVariantList *replyArguments, int timeoutMs);

    // The result code of the last exchange (SingleLocalClient::Result); reading
    // it resets it to 0.
    int getLastError();

private:
    int lastError = 0;
};
