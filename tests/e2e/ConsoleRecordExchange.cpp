/*
 * Fills a request from the protocol table's record for a data id, sends it as one frame and turns
 * the reply frame back into records. exchange() is send() followed by receive(), and the logon
 * calls build on it; connectLink() and connectTlsLink() supply the link by repeated attempts. The
 * table must be set up with init() first, since send() gives up when it finds no record for the
 * id.
 */
#include "ConsoleRecordExchange.h"

#include "ConsoleLinkFrame.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "LocalIpcNames.h"
#include "WaitUntil.h"

#include <QCryptographicHash>

QList<ExternalCommunicationDataClass>
ConsoleRecordExchange::exchange(QIODevice *link, const QString &dataId, const QVariantMap &items,
                                const QVariantMap &arguments, int timeoutMs)
{
    if (!send(link, dataId, items, arguments))
        return {};
    return receive(link, timeoutMs);
}

bool ConsoleRecordExchange::send(QIODevice *link, const QString &dataId, const QVariantMap &items,
                                 const QVariantMap &arguments)
{
    // This points at the table's own record, not a copy: values set below stay in it, so a later
    // send of the same id repeats those it does not set again.
    DataClass *data = record(dataId);
    if (!data || !link)
        return false;
    for (CommandClass *command : data->commandMap) {
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (command->itemMap.contains(it.key()))
                command->itemMap[it.key()] = it.value();
        if (arguments.contains(command->commandName))
            command->argument1 = arguments.value(command->commandName);
    }
    ConsoleTlsFixture::sendFrame(link, QVariant(0),
                                 {QVariant::fromValue(ExternalCommunicationDataClass(*data))});
    // True means that a record was found and handed on; only a reply shows that the agent took it.
    return true;
}

QList<ExternalCommunicationDataClass> ConsoleRecordExchange::receive(QIODevice *link, int timeoutMs)
{
    QList<ExternalCommunicationDataClass> records;
    QVariant id;
    QVariantList list;
    // A failed read and a frame without records both give an empty list.
    if (!link || !ConsoleTlsFixture::readFrame(link, &id, &list, timeoutMs))
        return records;
    for (const QVariant &element : list)
        records << element.value<ExternalCommunicationDataClass>();
    return records;
}

bool ConsoleRecordExchange::connectLink(QLocalSocket *link, const QString &serverName,
                                        int timeoutMs)
{
    const QString path = MAC_TEMPORARY() + LOCAL_SERVER_NAME + serverName;
    return waitUntil(
        [&] {
            // A link that is already connected is kept, so calling this again does not drop it.
            if (link->state() == QLocalSocket::ConnectedState)
                return true;
            // A connect still under way cannot be started again.
            link->abort();
            link->connectToServer(path);
            return link->waitForConnected(1000);
        },
        timeoutMs, 100);
}

std::unique_ptr<QSslSocket>
ConsoleRecordExchange::connectTlsLink(quint16 port, const QString &certificate, int timeoutMs)
{
    std::unique_ptr<QSslSocket> link;
    waitUntil(
        [&] {
            // Each attempt replaces the socket of the one before; the link is captured by
            // reference so that the successful one outlives the lambda.
            link = ConsoleTlsFixture::connectAgent(port, certificate, 3000);
            return link != nullptr;
        },
        timeoutMs, 100);
    return link;
}

QString ConsoleRecordExchange::passwordHash(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QList<ExternalCommunicationDataClass>
ConsoleRecordExchange::logOnReply(QIODevice *link, const QString &user, const QString &password)
{
    return exchange(link, QStringLiteral("DATA_ID_LOGIN"),
                    {{QStringLiteral("ITEM_LOGIN_ID"), user},
                     {QStringLiteral("ITEM_LOGIN_PASS"), passwordHash(password)}});
}

bool ConsoleRecordExchange::logOn(QIODevice *link, const QString &user, const QString &password)
{
    const QList<ExternalCommunicationDataClass> reply = logOnReply(link, user, password);
    // The size is checked first because first() must not be called on an empty list, which is what
    // a missing reply gives. A reply of two or more records also counts as a failed logon.
    return reply.size() == 1 && reply.first().getCommuError() == 0;
}
