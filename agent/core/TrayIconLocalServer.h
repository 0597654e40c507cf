#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

class SingleOperationLocalServer;

// The agent's tray socket: relays each request of the daemon to the owner and
// the owner's answer back on the same connection.
class TrayIconLocalServer : public QObject
{
    Q_OBJECT
public:
    explicit TrayIconLocalServer(QObject *parent = nullptr);
    ~TrayIconLocalServer() override;

    // False when the transport already runs.
    bool openServer(const QString &name);
    void init() {}

signals:
    void requestData(const QString &key, const QVariant &command, const QVariantList &arguments);
    void responseData(const QString &key, QVariant command, QVariantList arguments);
    void socketFinished();

public slots:
    void slotReceiveData(const QString &key, const QVariant &command,
                         const QVariantList &arguments);
    void interruptArgumentProc(const QString &key, const QVariant &command,
                               const QVariantList &arguments);
    void slotResponseData(const QString &key, QVariant command, QVariantList arguments);
    void singleSocketFinished();
    void slotSocketStop() {}

private:
    SingleOperationLocalServer *transport;
    QString serverName;
};
