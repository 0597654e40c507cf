/*
 * Talks to the agent over one local socket and blocks the caller until an answer or a failure is
 * in. A request is a data class from the table whose command items are filled in first; exchange()
 * then sends it as one frame and reads until a whole reply has come. login() and logout() are such
 * requests, so connectToAgent() has to succeed before them.
 */
#include "ConsoleLinkClient.h"

#include "ConsoleLinkFrame.h"
#include "DataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

ConsoleLinkClient::ConsoleLinkClient()
{
    registerRecordMetaTypes();
    table.init();
}

bool ConsoleLinkClient::connectToAgent(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // The limit is checked between attempts only, so a last attempt of up to 1 s and its 200 ms
    // pause can run past timeoutMs. The pause keeps a socket that refuses at once from being tried
    // in a busy loop.
    while (link.state() != QLocalSocket::ConnectedState && !waited.hasExpired(timeoutMs)) {
        link.connectToServer(MAC_TEMPORARY() + LOCAL_SERVER_NAME +
                             QStringLiteral("UISERVER_SOCKETSERVER"));
        if (!link.waitForConnected(1000))
            QThread::msleep(200);
    }
    return link.state() == QLocalSocket::ConnectedState;
}

DataClass *ConsoleLinkClient::dataClass(const QString &id) const
{
    return table.dataClassMap.value(id);
}

bool ConsoleLinkClient::login(const QString &user, const QString &password)
{
    DataClass *login = dataClass(QStringLiteral("DATA_ID_LOGIN"));
    CommandClass *command = login->commandMap.value(QStringLiteral("LOGIN_AGENT"));
    command->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = user;
    command->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] = QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
    ExternalCommunicationDataClass reply;
    return exchange(login, &reply) && reply.getCommuError() == 0;
}

void ConsoleLinkClient::logout()
{
    ExternalCommunicationDataClass reply;
    exchange(dataClass(QStringLiteral("DATA_ID_LOGOUT")), &reply);
}

bool ConsoleLinkClient::exchange(DataClass *data, ExternalCommunicationDataClass *reply,
                                 int timeoutMs)
{
    if (!data || link.state() != QLocalSocket::ConnectedState)
        return false;
    ConsoleLinkFrame::write(&link, QVariant(0),
                            {QVariant::fromValue(ExternalCommunicationDataClass(*data))});
    const std::atomic<bool> stop{false};
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(timeoutMs)) {
        QVariant id;
        QVariantList list;
        const ConsoleLinkFrame::Outcome outcome = ConsoleLinkFrame::read(&link, stop, &id, &list);
        if (outcome == ConsoleLinkFrame::Outcome::Complete) {
            if (list.isEmpty())
                return false;
            *reply = list.first().value<ExternalCommunicationDataClass>();
            return true;
        }
        // TooShort on a live link is the one outcome that earns another round. The wait below is
        // cut at 500 ms so that the timeout is looked at again while the link stays silent.
        if (outcome != ConsoleLinkFrame::Outcome::TooShort ||
            link.state() != QLocalSocket::ConnectedState)
            return false;
        link.waitForReadyRead(500);
    }
    return false;
}
