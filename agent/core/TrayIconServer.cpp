/*
 * Carries tray messages in two directions over two sockets. A daemon request comes in through
 * acceptClientRequest, is turned into command text for the controller, and its result goes back
 * under the same key. Outgoing messages split in sendClient: notices go to the sender's queue,
 * while calls that want a reply wait on the local client. init must run first, as it creates the
 * objects both paths use; before it, connectServer and sendClient return -1.
 */
#include "TrayIconServer.h"

#include "TrayIconController.h"
#include "TrayIconLocalClient.h"
#include "TrayIconLocalServer.h"
#include "TrayNoticeSender.h"

#include <cstdio>

namespace {

const QString kAgentSocket = QStringLiteral("TRAYLET_SERVER_LOCAL_SERVER");
const QString kDaemonSocket = QStringLiteral("TRAYLET_CLIENT_LOCAL_SERVER");

} // namespace

TrayIconServer::TrayIconServer(QObject *parent, int replyTimeoutMs)
    : QObject(parent), replyTimeoutMs(replyTimeoutMs)
{
}

TrayIconServer::~TrayIconServer()
{
    // Waits for the sender's thread to end, so an exchange in progress delays this destructor.
    notices.reset();
    delete localServer;
    delete localClient;
}

void TrayIconServer::init(TrayIconController *owner)
{
    controller = owner;
    localServer = new TrayIconLocalServer(this);
    localClient = new TrayIconLocalClient(this);
    notices = std::make_unique<TrayNoticeSender>(kDaemonSocket);
    connect(localServer, &TrayIconLocalServer::requestData, this,
            &TrayIconServer::acceptClientRequest);
    connect(this, &TrayIconServer::respClientRequest, localServer,
            &TrayIconLocalServer::slotResponseData);
}

int TrayIconServer::connectServer()
{
    if (!localServer)
        return -1;
    return localServer->openServer(kAgentSocket) ? 0 : -1;
}

int TrayIconServer::sendClient(const TrayIconData &message, std::string *reply)
{
    std::puts("TrayIconServer:: sendClient");
    if (!localClient)
        return -1;
    // Here 0 means handed to the sender, not delivered: the notice may still be refused by a full
    // queue or fail on the socket.
    if (!reply && notices) {
        notices->send(TrayIconData::convToVariant(message));
        return 0;
    }
    QVariant answer;
    QVariantList answerArguments;
    // Blocks the calling thread until the daemon answers or replyTimeoutMs runs out, ten minutes
    // by default.
    if (!localClient->senderMessage(kDaemonSocket, TrayIconData::convToVariant(message),
                                    QVariantList(), &answer, &answerArguments, replyTimeoutMs)) {
        localClient->getLastError();
        return -1;
    }
    // An answer to anything but an OS shutdown request sets *reply to "" and still returns 0; on
    // failure *reply is left untouched.
    if (reply)
        *reply = TrayIconData::convRespDataToString(answer);
    return 0;
}

void TrayIconServer::acceptClientRequest(const QString &key, const QVariant &request,
                                         const QVariantList &)
{
    const TrayIconData reply = recvClient(TrayIconData::convToTrayIconData(request));
    emit respClientRequest(key, TrayIconData::convToVariant(reply), QVariantList());
}

TrayIconData TrayIconServer::recvClient(const TrayIconData &message)
{
    std::puts("TrayIconServer:: recvClient");
    std::string command;
    std::string argument;
    // An unknown command yields an empty message, which acceptClientRequest still sends back as
    // the answer.
    if (!controller || !getCommandData(message, &command, &argument))
        return TrayIconData();
    // SHUT_PRE_COUNT "1" becomes SET_SHUTDOWN_COUNT_STATUS(1); a request without an argument
    // becomes GET_UPS_EVENT().
    TrayIconData reply = controller->recvClientCommand(command + "(" + argument + ")");
    std::puts("TrayIconServer:: Resp");
    return reply;
}

bool TrayIconServer::getCommandData(const TrayIconData &message, std::string *command,
                                    std::string *argument)
{
    const std::string name = message.value(KEY_COMMAND);
    if (name == "GET_UPS_INFO_FOR_TRAYICON" || name == "GET_SHUTDOWN_COUNT_STATUS" ||
        name == "GET_UPS_EVENT") {
        *command = name;
        argument->clear();
        return true;
    }
    if (name == "SET_SHUTDOWN_COUNT_STATUS") {
        *command = name;
        *argument = message.value(KEY_SHUT_PRE_COUNT);
        return true;
    }
    return false;
}
