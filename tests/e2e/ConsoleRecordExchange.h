#pragma once

#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"

#include <QIODevice>
#include <QList>
#include <QLocalSocket>
#include <QSslSocket>
#include <QString>
#include <QVariantMap>

#include <memory>

// A console's side of the console link in the end-to-end tests: the record
// of a data id, filled in from the protocol's table, goes out as one frame
// and the reply's records come back.
class ConsoleRecordExchange
{
public:
    void init() { m_table.init(); }
    DataClass *record(const QString &dataId) const { return m_table.dataClassMap.value(dataId); }

    // items set every command's items of those names, arguments a command's
    // first argument by its name; empty when no reply came within timeoutMs
    // or there is no link.
    QList<ExternalCommunicationDataClass> exchange(QIODevice *link, const QString &dataId,
                                                   const QVariantMap &items = {},
                                                   const QVariantMap &arguments = {},
                                                   int timeoutMs = 15000);
    // The two halves of exchange, for a test that acts while the reply is
    // on its way.
    bool send(QIODevice *link, const QString &dataId, const QVariantMap &items = {},
              const QVariantMap &arguments = {});
    static QList<ExternalCommunicationDataClass> receive(QIODevice *link, int timeoutMs = 15000);

    // Connects link to the agent's local socket of that name, trying again
    // while the agent is not listening yet (it listens a while after its
    // start); whether it did within timeoutMs.
    static bool connectLink(QLocalSocket *link,
                            const QString &serverName = QStringLiteral("UISERVER_SOCKETSERVER"),
                            int timeoutMs = 60000);
    // A TLS link to the agent's console port, its certificate pinned, tried
    // likewise; null when none was made within timeoutMs.
    static std::unique_ptr<QSslSocket> connectTlsLink(quint16 port, const QString &certificate,
                                                      int timeoutMs = 60000);

    // A password as the console sends it: its MD5, in hex.
    static QString passwordHash(const QString &password);
    // The reply to a logon of user; empty when none came.
    QList<ExternalCommunicationDataClass>
    logOnReply(QIODevice *link, const QString &user = QStringLiteral("Admin"),
               const QString &password = QStringLiteral("admin"));
    // Whether the logon was answered, and without a communication error.
    bool logOn(QIODevice *link, const QString &user = QStringLiteral("Admin"),
               const QString &password = QStringLiteral("admin"));

private:
    DataClassController m_table;
};
