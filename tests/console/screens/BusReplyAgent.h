#pragma once

#include "ConsoleTransfer.h"
#include "ConvertUIData.h"
#include "LocalIpcNames.h"
#include "LocalServerControlThread.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <map>
#include <string>

// The agent's local console server with the agent's own request conversion in
// place of its UI server: every request becomes bus texts, recorded as
// "destination inner-command", and the test's canned bus replies become the
// reply records. A command without a canned reply is answered with result 0.
// A stand-in for the agent's components, not the real agent.
class BusReplyAgent : public QObject
{
public:
    BusReplyAgent()
    {
        server.initServer(LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME);
        server.moveToThread(&server);
        connect(
            &server, &LocalServerControlThread::signalAcceptRequest, &server,
            [this](QString key, QVariant id, QVariantList request, QHostAddress) {
                CommunicationDataMap exchanges = convert.convertToCommunicationDataList(request);
                for (auto &entry : exchanges) {
                    ConsoleTransfer transfer;
                    const std::string &text = entry.second.requestText;
                    QMutexLocker locker(&mutex);
                    if (readConsoleTransfer(text, &transfer))
                        requests << QString::fromStdString(transfer.destination + " " +
                                                           transfer.innerCommand);
                    else
                        requests << QString::fromStdString(text);
                    entry.second.replyText = replyTo(entry.second.commandName);
                }
                const QVariantList answer =
                    convert.convertToExternalCommunicationDataList(exchanges, request);
                QMetaObject::invokeMethod(&server, "sendResponse", Qt::QueuedConnection,
                                          Q_ARG(QString, key), Q_ARG(QVariant, id),
                                          Q_ARG(QVariantList, answer));
            },
            Qt::DirectConnection);
        server.start();
    }
    ~BusReplyAgent() override
    {
        server.quit();
        server.wait(10000);
    }

    std::string replyTo(const std::string &command) const
    {
        const auto found = replies.find(command);
        return found != replies.end() ? found->second : "RES_" + command + "{0}";
    }

    QStringList taken()
    {
        QMutexLocker locker(&mutex);
        return requests;
    }
    void reset(std::map<std::string, std::string> canned = {})
    {
        QMutexLocker locker(&mutex);
        requests.clear();
        replies = std::move(canned);
    }

    LocalServerControlThread server;
    ConvertUIData convert;
    QMutex mutex;
    QStringList requests;
    std::map<std::string, std::string> replies;
};
