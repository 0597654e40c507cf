#pragma once

#include "Address.h"
#include "AfterSave.h"
#include "CommunicationData.h"
#include "ConsoleSearches.h"
#include "FileWorkThread.h"
#include "LogonStateMachine.h"
#include "PMEventObserver.h"
#include "PMEventSource.h"
#include "PasswordChecker.h"
#include "Receivable.h"
#include "StateLogon.h"
#include "StateLogout.h"
#include "StateShutdown.h"
#include "StoredPassword.h"
#include "UserAccessLog.h"
#include "UserAccessSetting.h"

#include <QObject>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Communication;
class LogonTimeout;
class PMEventDetector;
struct message_header;
struct parameter;

// The bus component "LoginController": the one logon of the agent. Console
// texts arrive here from the UI server; while logged out only the login is
// taken, while logged on the console's transfers are forwarded to the
// component that serves them (when the account's rights allow it), and
// while the shutdown sequence runs only its notifications are taken. Idle
// logons end through a timer action, system sleep and wake log out, and the
// user account commands are answered here. Main thread only, except the
// power notices, which are handed over to it.
class LoginController : public Receivable, public PMEventObserver
{
public:
    // The power notices come from logind when the system bus is there.
    explicit LoginController(Communication *bus);
    // powerSource null: no power notices. passwordIterations: the
    // key-derivation rounds of passwords stored from now on.
    LoginController(Communication *bus, std::unique_ptr<PMEventSource> powerSource,
                    int passwordIterations = STORED_PASSWORD_ITERATIONS);
    ~LoginController() override;

    LoginController(const LoginController &) = delete;
    LoginController &operator=(const LoginController &) = delete;

    CommunicationData receive(CommunicationData message) override;

    void NotifySystemSleepStart() override;
    void NotifySystemResumeStart() override;
    void NotifySystemResumeFinished() override;

    // For the UI server and tests.
    std::string currentStateName() const;
    const std::string &logonUserId() const { return m_logonUserId; }
    int timeoutCount() const;
    int timerHandle() const;
    // How long a sleep notice waits for the logout on the main thread before
    // the system may go on sleeping.
    static constexpr int SLEEP_LOGOUT_WAIT_MS = 3000;
    // The reply to a login while another console is logged on, when the
    // password is not the account's; the console is answered as for any
    // login then (RESPONSE_ALREADY_LOGON), this tells the UI server.
    static inline const std::string REPLY_ALREADY_LOGON_MISMATCH = "ALREADY_LOGON_MISMATCH";
    // The event that says a log entry could not be written.
    static constexpr int LOG_NOT_WRITTEN_EVENT = 3027;

    // Dispatch handlers; the context is the controller.
    static int cmdExecLoginAuth(message_header *, parameter *values, void *context);
    static int cmdExecAlredayLoginAuth(message_header *, parameter *values, void *context);
    static int cmdExecLogout(message_header *, parameter *values, void *context);
    static int cmdExecCmdTransfer(message_header *, parameter *values, void *context);
    static int cmdKeepAlive(message_header *, parameter *values, void *context);
    static int cmdNotifyTimer(message_header *, parameter *values, void *context);
    static int cmdNotifyShutdown(message_header *, parameter *values, void *context);
    static int cmdNotifySetTimeoutValue(message_header *, parameter *values, void *context);
    static int cmdNotifySetTimeoutValueInLogout(message_header *, parameter *values, void *context);
    static int cmdNotifyUPSConnectInfo(message_header *, parameter *values, void *context);
    static int cmdExecGetUPSConnectedCount(message_header *, parameter *values, void *context);
    static int cmdGetUserPermissionList(message_header *, parameter *values, void *context);
    static int cmdGetUserPermissionUiInfo(message_header *, parameter *values, void *context);
    static int cmdDeleteUserPermissionInfo(message_header *, parameter *values, void *context);
    static int cmdGetUserPermissionInfo(message_header *, parameter *values, void *context);
    static int cmdSetUserPermissionInfo(message_header *, parameter *values, void *context);
    static int cmdGetUserPermissionLog(message_header *, parameter *values, void *context);
    // From the UI server: a console connection has gone, and its password
    // checks with it. Taken in every state.
    static int cmdDropLogonChecks(message_header *, parameter *values, void *context);

private:
    void init();

    int execExecLoginAuth(const std::string &innerCommand);
    int execExecAlredayLoginAuth(const std::string &innerCommand);
    // The stored form a login's digest is checked against: the account's,
    // or for no account (slot -1) the stand-in.
    std::string storedPasswordOf(int slot) const;
    // Checks digest against stored and makes the reply with answer: for a
    // console's request on the check thread, answered through its deferred
    // reply; otherwise at once, into m_reply.
    void checkPassword(const std::string &stored, const std::string &digest,
                       std::function<std::string(bool matches)> answer);
    // The reply of a login whose password check has ended; checked is the
    // stored form it was checked against, empty for no account.
    std::string finishLogin(const std::string &userId, const std::string &digest,
                            const std::string &checked, bool matches);
    int execDropLogonChecks(const std::string &connection);
    static void readLogin(const std::string &innerCommand, std::string *userId,
                          std::string *password);
    // The slot of the account with that user id; -1 when none (or the
    // accounts file does not load).
    int accountSlot(const std::string &userId);
    int execExecLogout();
    int execExecCmdTransfer(const std::string &destination, const std::string &innerCommand);
    int execKeepAlive();
    int execNotifyTimer(long long handle);
    int execNotifyShutdown(long long phase);
    int execNotifySetTimeoutValue(long long minutes);
    int execNotifySetTimeoutValueInLogout(long long minutes);
    int execNotifyUPSConnectInfo(long long count);
    int execGetUPSConnectedCount();
    void execGetFuncMulti(const std::string &command);

    int execGetUserPermissionList();
    int execGetUserPermissionInfo(long long position);
    int execGetUserPermissionUiInfo(const std::string &userId);
    int execSetUserPermissionInfo(long long position, const std::string &userId,
                                  const std::string &password, long long level,
                                  const std::string &rights);
    int execDeleteUserPermissionInfo(long long position);
    int execGetUserPermissionLog();

    ILogonCompState *currentState() const;
    // The logged-on account's record; false when it no longer exists.
    bool logonAccount(UserAccessSetting::Record *record);
    // Level 0, or level 2 with the right to manage accounts; the level in
    // *level.
    bool mayManageAccounts(int *level);
    bool transferAllowed(const std::string &command);
    // Internal notifications are taken from components only, never from a
    // console transfer, which loops back here with this component as sender.
    bool fromTransfer() const;
    void endLogon();
    // The account log entry; trouble with its file goes to the event log.
    // The account log's entry of a change, written once the saves queued
    // since begun are on the disk; none when the disk refused them.
    void logAccountChange(AfterSave::Mark begun, int kind, const std::string &userId);
    void writeAccountLog(int kind, const std::string &userId, std::time_t when);
    void logoutOnMainThread();
    std::string replyPrefix(const std::string &command) const;

    StateLogon m_stateLogon;
    StateLogout m_stateLogout;
    StateShutdown m_stateShutdown;
    Communication *m_bus;
    Address m_address;
    CommunicationData m_reply;
    // The text being dispatched (the transfer handler reads its name).
    std::string m_text;
    LogonStateMachine m_machine;
    std::unique_ptr<LogonTimeout> m_timeout;
    UserAccessSetting m_userAccess;
    UserAccessLog m_accessLog;
    AfterSave m_afterSave;
    int m_upsConnectedCount = 0;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_getCmdMap;
    // Lives on the main thread; queued calls from the power thread run there.
    QObject m_mainThread;
    std::unique_ptr<PMEventDetector> m_detector;
    std::string m_logonUserId;
    ConsoleSearches m_searches;
    // Logons' password checks run there, off the main thread.
    std::unique_ptr<PasswordChecker> m_checker = std::make_unique<PasswordChecker>();
    // Answers that come after a transfer returned check it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The account log is written and read here, off the main thread. Last:
    // it goes first, with the work still queued.
    std::unique_ptr<FileWorkThread> m_accessLogStore;
};
