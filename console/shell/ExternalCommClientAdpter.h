#pragma once

#include "ExternalCommClientOperation.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

// One connection to an agent that carries one request at a time. A call made
// while another call on the same adapter has not returned (a timer or input
// handled during a reply wait) is refused at once: it does nothing, and the
// two that return a value return RETURN_ERR_COMMU_BUSY.
class ExternalCommClientAdpter : public QObject
{
    Q_OBJECT
public:
    explicit ExternalCommClientAdpter(QObject *parent = nullptr);
    ~ExternalCommClientAdpter() override;

    int connectToServer(QString host, int port, QString serverName, int timeout);
    // response becomes the reply's list, also when the exchange failed; a
    // refused call leaves it as it was passed.
    int dataToUIServer(int commandId, QList<QVariant> request, QList<QVariant> &response);
    void disconnectFromServer();
    // The agent certificate that the last connect refused (a connect result
    // of 7); null otherwise, and after a disconnect.
    QSslCertificate refusedCertificate() const { return m_operation.refusedCertificate(); }

private:
    ExternalCommClientOperation m_operation;
    QMutex m_lock;
};
