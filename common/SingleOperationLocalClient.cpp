/*
 * Sends one request through a SingleLocalClient created for that call and remembers its result
 * code until it is read or the next exchange replaces it.
 */
#include "SingleOperationLocalClient.h"

#include "SingleLocalClient.h"

SingleOperationLocalClient::SingleOperationLocalClient(QObject *parent) : QObject(parent) {}

bool SingleOperationLocalClient::senderMessageForWait(QString name, QVariant command,
                                                      QVariantList arguments,
                                                      QVariant *replyCommand,
                                                      QVariantList *replyArguments, int timeoutMs)
{
    SingleLocalClient client;
    lastError = client.senderMessageForWait(name, command, arguments, replyCommand, replyArguments,
                                            timeoutMs);
    // Any other code returns false and can be fetched with getLastError.
    return lastError == SingleLocalClient::ResultReplied;
}

int SingleOperationLocalClient::getLastError()
{
    // Copied first, because reading the code also clears it.
    const int code = lastError;
    lastError = 0;
    return code;
}
