#pragma once

#include "Address.h"
#include "Connector.h"
#include "MessageGrammar.h"
#include "Receivable.h"
#include "TrayIconData.h"
#include "TrayIconServer.h"

#include <memory>
#include <string>

// The agent's bridge to the tray programs: turns bus notices into tray
// messages for the daemon, and the daemon's requests into bus commands for
// the UPS and shutdown controllers. While a shutdown countdown runs it pushes
// the battery level and remaining time to the tray about once a second.
class TrayIconController : public Receivable
{
public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getServerDispatchTable();
    static dispatch_table_elem *getClientDispatchTable();
    static constexpr unsigned long long REMAIN_INFO_PERIOD_MS = 1000;

    // daemonReplyTimeoutMs: how long a notice waits for the daemon's answer.
    explicit TrayIconController(
        Connector *bus, int daemonReplyTimeoutMs = TrayIconServer::DEFAULT_REPLY_TIMEOUT_MS);
    ~TrayIconController() override;

    CommunicationData receive(CommunicationData message) override;
    // A daemon request as command text, e.g. SET_SHUTDOWN_COUNT_STATUS(1).
    TrayIconData recvClientCommand(const std::string &message);

    // One bus call from this component; "FAILED" when the bus failed.
    std::string call(const std::string &to, const std::string &text);

private:
    struct BusContext;
    struct TrayContext;

    // Bus notices.
    static int cmdNotifyShutdownPreEvent(message_header *, parameter *values, void *context);
    static int cmdNotifyShutdownEvent(message_header *, parameter *values, void *context);
    static int cmdNotifyScheduleWarning(message_header *, parameter *values, void *context);
    static int cmdNotifyUpsRemainInfo(message_header *, parameter *values, void *context);
    static int cmdDistributeEvent(message_header *, parameter *values, void *context);
    static int cmdNotifyUpsStatus(message_header *, parameter *values, void *context);
    static int cmdRequestShutdownOs(message_header *, parameter *values, void *context);

    // Daemon requests.
    static int cmdGetUpsInfo(message_header *, parameter *values, void *context);
    static int cmdGetUpsEvent(message_header *, parameter *values, void *context);
    static int cmdSetShutdownCountStatus(message_header *, parameter *values, void *context);
    static int cmdGetShutdownCountStatus(message_header *, parameter *values, void *context);

    int getUpsInfo(std::string *battery, std::string *remaining);
    void countdownStarted(const TrayIconData &message);
    void countdownEnded(const TrayIconData &message);
    void pushRemainInfo();

    void createTimer();
    void startTimer();
    void stopTimer();
    void deleteTimer();
    std::string timerCommand(const char *name);

    Connector *bus;
    Address ownAddress;
    std::unique_ptr<TrayIconServer> server;
    unsigned long long timerHandle = 0;
    // True while a countdown runs; the push follows it, never a late notice.
    bool pushing = false;
    // Counts countdown changes, so a change made while a notice was still
    // waiting for the daemon is not undone when that notice returns.
    unsigned long long countdownChanges = 0;
};
