#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QThread>
#include <QVariant>

#include <functional>

class ExternalCommunicationClient;

// Owns the agent client of one request adapter and the worker thread that
// holds it. The client is made at the first connect and dropped at the
// disconnect. Every call into it runs on the worker, while the caller's
// thread looks at its own events (the windows paint and answer the
// accessibility service). Input made meanwhile is held back and taken once
// a quick reply is in; a call not done within a second shows the wait box,
// and the input held so far and any made while the box shows is dropped,
// never carried out once the reply is in.
class ExternalCommClientOperation : public QObject
{
    Q_OBJECT
public:
    explicit ExternalCommClientOperation(QObject *parent = nullptr);
    ~ExternalCommClientOperation() override;

    // host is an address text (empty for this machine) or a name, which is
    // looked up: a name never falls back to the local link.
    int connectToServer(QString host, int port, QString serverName, int timeout);
    // The agent certificate that the last connect refused; null otherwise.
    QSslCertificate refusedCertificate() const;
    int sendRequest(int commandId, QList<QVariant> request);
    QList<QVariant> getResponseList();
    void disconnectFromServer();

    // Whether this thread waits on a call of any operation now: work of the
    // console's own timers waits for the next round then.
    static bool waiting();

private:
    int onWorker(ExternalCommunicationClient *client, const std::function<int()> &call);
    void endWorker();

    ExternalCommunicationClient *m_client = nullptr;
    QThread m_worker;
};
