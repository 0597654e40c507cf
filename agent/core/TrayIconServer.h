#pragma once

#include "TrayIconData.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <string>

class TrayIconController;
class TrayIconLocalClient;
class TrayIconLocalServer;
class TrayNoticeSender;

// The agent's side of the tray protocol: serves the daemon's requests on
// "TRAYLET_SERVER_LOCAL_SERVER" and sends notices to the daemon's
// "TRAYLET_CLIENT_LOCAL_SERVER", one exchange per connection.
class TrayIconServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_REPLY_TIMEOUT_MS = 600000;

    explicit TrayIconServer(QObject *parent = nullptr,
                            int replyTimeoutMs = DEFAULT_REPLY_TIMEOUT_MS);
    ~TrayIconServer() override;

    void init(TrayIconController *controller);
    // 0 when the local server took the request to open, -1 otherwise.
    int connectServer();
    int disconnectServer() { return 0; }
    // One exchange with the daemon; 0 when it answered, -1 otherwise. reply,
    // when given, receives the answer to an OS shutdown request as text.
    // Without reply the message is a notice: it is queued for the notice
    // sender's thread and 0 returned at once.
    int sendClient(const TrayIconData &message, std::string *reply = nullptr);

    TrayIconData recvClient(const TrayIconData &message);
    static bool getCommandData(const TrayIconData &message, std::string *command,
                               std::string *argument);

signals:
    void respClientRequest(const QString &key, QVariant reply, QVariantList arguments);

public slots:
    void acceptClientRequest(const QString &key, const QVariant &request,
                             const QVariantList &arguments);

private:
    TrayIconController *controller = nullptr;
    TrayIconLocalServer *localServer = nullptr;
    TrayIconLocalClient *localClient = nullptr;
    std::unique_ptr<TrayNoticeSender> notices;
    const int replyTimeoutMs;
};
