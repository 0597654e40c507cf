#pragma once

#include "Address.h"
#include "AfterSave.h"
#include "CommunicationData.h"
#include "ConvertUIData.h"
#include "FailedLoginPacer.h"
#include "Receivable.h"
#include "SaveRollback.h"
#include "SystemInfoSettings.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <deque>
#include <map>
#include <memory>
#include <string>

class AccountsFileWatch;
class Connector;
class JobRunner;
class SettingsArchive;
class SocketServerAdpter;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The bus component "UIServerController": the agent's front end for
// consoles. Each console request becomes bus texts for the login controller
// (agent-search requests go to the remote-agent component, without a
// logon), and the replies go back to the console. One logon belongs to one
// console connection. It also answers its own settings commands: the
// administrator information, the network and logon settings, the host
// address, and the export and import of the settings. Main thread only.
class UIServer : public Receivable
{
public:
    UIServer(SocketServerAdpter *consoleAdapter, SocketServerAdpter *agentSearchAdapter,
             Connector *bus);
    ~UIServer() override;
    UIServer(const UIServer &) = delete;
    UIServer &operator=(const UIServer &) = delete;

    CommunicationData receive(CommunicationData request) override;

    // Callbacks of the adapters.
    void onDataFromUIClient(const QString &sessionKey, const QVariantList &dataList);
    void onDataFromUIClientForAgentSearch(const QString &sessionKey, const QVariantList &dataList);
    void disconnectedSock();

    // The connection the logon belongs to; empty when none.
    const QString &logonConnection() const { return m_logonConnection; }
    int agentPort() const { return m_agentPort; }

    // The reply of a command whose settings were taken but could not be
    // written to the disk: a success becomes the command's own failure code
    // for it, any other reply stays.
    static std::string failedSaveReply(const std::string &reply);
    static int saveFailureCode(const std::string &command);

    static dispatch_table_elem *getDispatchTable();
    static int cmdImportSystemInfo(message_header *, parameter *, void *context);
    static int cmdExportSystemInfo(message_header *, parameter *, void *context);
    static int cmdGetAdminInfo(message_header *, parameter *, void *context);
    static int cmdSetAdminInfo(message_header *, parameter *values, void *context);
    static int cmdGetHostAddressInfo(message_header *, parameter *, void *context);
    static int cmdGetLogonTimeout(message_header *, parameter *values, void *context);
    static int cmdGetUpdateDataInterval(message_header *, parameter *values, void *context);
    static int cmdGetNetworkPort(message_header *, parameter *values, void *context);
    static int cmdSetComSetting(message_header *, parameter *values, void *context);
    static int cmdNotifySearchAgent(message_header *, parameter *values, void *context);

private:
    void init();
    void initSettings();
    // account: the id of the account a successful login logged on as. An
    // internal reply is made the console's on the way.
    static void noteLoginResult(std::string &reply, bool *succeeded, bool *failed, bool *answered,
                                std::string *account);
    int callComp(std::string destination, std::string command, CommunicationData *reply);
    // atMs: the time the event happened, for one written later.
    int sendEventLog(int eventId, std::string text, long long atMs = 0);
    // A settings change's event, written once the saves queued since begun
    // are on the disk; none when the disk refused them.
    void sendChangeEvent(AfterSave::Mark begun, int eventId);
    std::string getHostIPv4();
    void selectDataType(long long n);
    int execGetFunc(QString command, long long n);
    void addGetCmdMap(QString command, std::string replyFormat, QList<std::string> keys);

    int runSettingsArchive(const std::string &command, bool (SettingsArchive::*operation)());
    int execImportSystemInfo();
    int execExportSystemInfo();
    int execGetAdminInfo();
    int execSetAdminInfo(const std::string &name, const std::string &location,
                         const std::string &telephone);
    int execGetHostAddressInfo();
    int execSetComSetting(long long port, long long broadcast, long long block,
                          long long updateTime, long long logoffTime);
    // Tells the login controller of the log-off time and, with level, the
    // remote agent of the communication level that the values imply.
    void applyComSetting(const SystemInfoSettings::Group &values, bool level);
    void notifyLogonTimeout(const std::string &minutes);
    // The reply of an agent search that ran off the main thread: completes
    // the held request of the caller's connection.
    int execNotifySearchAgent(const std::string &caller, const std::string &reply);

    // A console request, kept while a command of it is still being worked on.
    struct HeldConsoleRequest
    {
        QString sessionKey;
        QString connection;
        int commandID = 0;
        QVariantList dataList;
        CommunicationDataMap entries;
        QVariantList replies;
        int pending = 0;
        bool loginSucceeded = false;
        bool loginFailed = false;
        // A login of the request got an answer, whichever.
        bool loginAnswered = false;
        // Its login waits for the password check.
        bool loginChecking = false;
        std::string account;
        QElapsedTimer received;
    };
    void dispatchConsoleRequest(const std::shared_ptr<HeldConsoleRequest> &request);
    // Has the accounts file read for the held requests, then dispatches them.
    void readAccountsForHeld(AccountsFileWatch *watch);
    void completeConsoleRequest(const std::shared_ptr<HeldConsoleRequest> &request);
    void answerConsoleRequest(const HeldConsoleRequest &request);

    // A request of the agent-search server whose search still runs.
    struct HeldRequest
    {
        CommunicationDataMap entries;
        QVariantList dataList;
        int commandID = 0;
    };

    Connector *m_bus;
    Address m_address;
    CommunicationData m_replyData;
    QMap<QString, QMap<std::string, QList<std::string>>> getCmdMap;
    SocketServerAdpter *m_pServerAdpter;
    SocketServerAdpter *m_pServerAdpterForAgentSearch;
    ConvertUIData m_converter;
    FailedLoginPacer m_loginPacer;
    SystemInfoSettings m_settings;
    std::string m_hostIPv4;
    int m_agentPort = 0;
    int m_remoteAccessBlock = 0;
    bool m_restartRequired = false;
    SaveRollback m_comRollback{"the communication settings"};
    AfterSave m_afterSave;
    QString m_logonConnection;
    // The connection whose request is being dispatched; its settings jobs
    // belong to it.
    QString m_dispatchConnection;
    QMap<QString, HeldRequest> m_heldSearches;
    // The connections with a login whose password is being checked, and
    // what each sent since, in order.
    std::map<QString, std::deque<std::shared_ptr<HeldConsoleRequest>>> m_afterLoginCheck;
    // Console requests waiting for a read of the accounts file, in order.
    std::deque<std::shared_ptr<HeldConsoleRequest>> m_heldForAccounts;
    // Settings export and import run here, off the main thread.
    JobRunner *m_jobs = nullptr;
    // Completions of held requests check it: none answers for a server
    // that has gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
