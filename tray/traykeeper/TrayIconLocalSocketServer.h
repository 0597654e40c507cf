#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class SingleOperationLocalServer;

// The daemon's request server: the agent's notices and the stop request.
// Only processes of the daemon's own user (or root) are admitted.
class TrayIconLocalSocketServer : public QObject
{
    Q_OBJECT
public:
    // How long openServer waits to learn whether the server listens.
    static constexpr int kOpenWaitMs = 5000;

    explicit TrayIconLocalSocketServer(QObject *parent = nullptr);
    ~TrayIconLocalSocketServer() override;

    // True once the server listens under the name. False, with nothing
    // wired, when it cannot: another daemon serves the name, or listening
    // failed.
    bool openServer(const QString &name);
    void closeServer();

signals:
    void requestStop();
    void responseData(const QString &clientSocketKey, QVariant data, QVariantList list);
    void requestData(const QString &clientSocketKey, const QVariant &cmd,
                     const QVariantList &dataList);
    void socketFinished();

public slots:
    void slotReceiveData(const QString &clientSocketKey, const QVariant &cmd,
                         const QVariantList &dataList);
    void interraptArgumentProc(const QString &clientSocketKey, const QVariant &cmd,
                               const QVariantList &dataList);
    void slotResponseData(const QString &clientSocketKey, QVariant data, QVariantList list);
    void slotSocketStop() {}
    void singleSocketFinished();

private:
    QString serverName;
    SingleOperationLocalServer *server = nullptr;
};
