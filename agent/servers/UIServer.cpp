#include "UIServer.h"

#include "AccountsFileWatch.h"
#include "AddressBuilder.h"
#include "BusCaller.h"
#include "CommonDirUtils.h"
#include "ConnectionSource.h"
#include "Connector.h"
#include "ConsoleTransfer.h"
#include "CredentialRedaction.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "EventLogCommand.h"
#include "ExternalCommunicationDataClass.h"
#include "IniFileWriter.h"
#include "JobRunner.h"
#include "LoginController.h"
#include "MessageGrammar.h"
#include "NetworkInterface.h"
#include "RecordMetaTypes.h"
#include "RefusalCodes.h"
#include "SettingsArchive.h"
#include "SharedConstants.h"
#include "SocketServerAdpter.h"
#include "UIServerLog.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

namespace {

const std::string LOGIN_COMMAND = "LOGIN_AGENT";
const std::string LOGIN_SUCCESS_PREFIX = "RES_LOGIN_AGENT{0}{";
const char *const CONSOLE_SERVER_NAME = "UISERVER_SOCKETSERVER";
const char *const AGENT_SEARCH_SERVER_NAME = "UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH";

void debugLog(const std::string &text)
{
    UIServerLog::instance()->append(QString::fromLocal8Bit(text.c_str()));
}

// A bus text for the debug log, built only while the log is on: the reply to
// a page of a log search is long, and the log is mostly off.
void debugLogText(const char *label, const std::string &text)
{
    if (UIServerLog::instance()->isOn())
        debugLog(label + redactCredentials(text));
}

Address addressOf(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

UIServer *self(void *context)
{
    return static_cast<UIServer *>(context);
}

bool isLoginText(const std::string &busText)
{
    ConsoleTransfer transfer;
    return readConsoleTransfer(busText, &transfer) && transfer.name == LOGIN_COMMAND;
}

// std::stoi's reading: leading digits count, the rest is ignored; no number
// or one out of range gives 0 and a line on standard output.
int toIntOrZero(const std::string &text, const char *label)
{
    try {
        return std::stoi(text);
    } catch (const std::exception &error) {
        qInfo().noquote() << label << QString::fromStdString(text) << error.what();
        return 0;
    }
}

std::string joinValues(const SystemInfoSettings::Group &values, const QList<std::string> &keys)
{
    std::string joined;
    for (const std::string &key : keys) {
        if (!joined.empty())
            joined += ",";
        const auto found = values.find(key);
        if (found != values.end())
            joined += found->second;
    }
    return joined;
}

} // namespace

dispatch_table_elem *UIServer::getDispatchTable()
{
    static dispatch_table_elem table[] = {
        {"IMPORT_SYSTEM_INFO", &UIServer::cmdImportSystemInfo},
        {"EXPORT_SYSTEM_INFO", &UIServer::cmdExportSystemInfo},
        {"GET_ADMIN_INFO", &UIServer::cmdGetAdminInfo},
        {"SET_ADMIN_INFO(%s,%s,%s)", &UIServer::cmdSetAdminInfo},
        {"GET_HOSTADDRESS_INFO", &UIServer::cmdGetHostAddressInfo},
        {"GET_LOGON_TIMEOUT(%n)", &UIServer::cmdGetLogonTimeout},
        {"GET_UPDATEDATA_INTERVAL(%n)", &UIServer::cmdGetUpdateDataInterval},
        {"GET_NETWORKPORT(%n)", &UIServer::cmdGetNetworkPort},
        {"SET_COM_SETTING(%n,%n,%n,%n,%n)", &UIServer::cmdSetComSetting},
        {"NOTIFY_SEARCH_AGENT(%s,%s)", &UIServer::cmdNotifySearchAgent},
        {nullptr, nullptr},
    };
    return table;
}

UIServer::UIServer(SocketServerAdpter *consoleAdapter, SocketServerAdpter *agentSearchAdapter,
                   Connector *bus)
    : m_bus(bus), m_address(addressOf(ADDR_KEY_UISERVER_CTRL)), m_pServerAdpter(consoleAdapter),
      m_pServerAdpterForAgentSearch(agentSearchAdapter)
{
    m_bus->connect(m_address, this);
    m_jobs = new JobRunner;
    init();
}

UIServer::~UIServer()
{
    // A job still running is cancelled and waited for; nothing is answered.
    delete m_jobs;
    m_alive.reset();
    m_bus->disconnect(m_address, this);
}

void UIServer::init()
{
    registerRecordMetaTypes();
    initSettings();

    if (m_pServerAdpter) {
        const SystemInfoSettings::Group network = m_settings.getNetworkSettingData();
        m_agentPort = toIntOrZero(network.at(KEY_AGENT_PORT), "Err Agent Port = ");
        const int block =
            toIntOrZero(network.at(KEY_IS_BLOCK_REMOTE_ACCESS), "Err Block Remote Access = ");
        m_remoteAccessBlock = block;
        m_pServerAdpter->setUIServer(this);
        m_pServerAdpter->setCallback([this](const QString &key, const QVariantList &list) {
            onDataFromUIClient(key, list);
        });
        m_pServerAdpter->setCallbackDisconnected([this] { disconnectedSock(); });
        // The logon ends with its own connection, whatever others are open.
        m_pServerAdpter->setCallbackConnectionClosed([this](const QString &connectionKey) {
            // A settings job of a console that has gone, not yet started,
            // is dropped; a running one finishes.
            const int dropped = m_jobs->dropQueued(connectionKey.toStdString());
            if (dropped > 0)
                qWarning("%d settings export/import job(s) of a closed console connection dropped",
                         dropped);
            // Its log saves and PDFs likewise.
            CommunicationData reply;
            callComp(ADDR_KEY_OUTPUT_LOG,
                     "DROP_CONSOLE_JOBS(" + EscapeSequence::encode(connectionKey.toStdString()) +
                         ")",
                     &reply);
            // Its password checks that have not run are not run, nor what it
            // sent after them.
            m_afterLoginCheck.erase(connectionKey);
            callComp(ADDR_KEY_LOGIN_CTRL,
                     "DROP_LOGON_CHECKS(" + EscapeSequence::encode(connectionKey.toStdString()) +
                         ")",
                     &reply);
            if (!m_logonConnection.isEmpty() && connectionKey == m_logonConnection)
                disconnectedSock();
        });
        m_pServerAdpter->setRemoteAccess(block == 0);
        m_hostIPv4 = getHostIPv4();
        m_pServerAdpter->startSocketServer(m_hostIPv4, m_agentPort,
                                           QString::fromLatin1(CONSOLE_SERVER_NAME));
    }
    if (m_pServerAdpterForAgentSearch) {
        m_pServerAdpterForAgentSearch->setUIServer(this);
        m_pServerAdpterForAgentSearch->setCallback(
            [this](const QString &key, const QVariantList &list) {
                onDataFromUIClientForAgentSearch(key, list);
            });
        m_pServerAdpterForAgentSearch->startSocketServer(
            "any", 0, QString::fromLatin1(AGENT_SEARCH_SERVER_NAME));
    }

    addGetCmdMap(QStringLiteral("GET_LOGON_TIMEOUT"), "RES_GET_LOGON_TIMEOUT{%d}{%s}",
                 {KEY_LOGOUT_TIME});
    addGetCmdMap(QStringLiteral("GET_UPDATEDATA_INTERVAL"), "RES_GET_UPDATEDATA_INTERVAL{%d}{%s}",
                 {KEY_DATA_UPDATE_TIME});
    addGetCmdMap(QStringLiteral("GET_NETWORKPORT"), "RES_GET_NETWORKPORT{%d}{%s}",
                 {KEY_AGENT_PORT, KEY_IS_BRODCAST, KEY_IS_BLOCK_REMOTE_ACCESS});
}

void UIServer::initSettings()
{
    m_settings.initSystemInfoSettings();
    const SystemInfoSettings::Group admin = m_settings.getAdminInfoData();
    const auto debug = admin.find(KEY_UI_LOG_PARAM_DEBUG);
    UIServerLog::instance()->setOutputLogOnOff(debug == admin.end() ? std::string()
                                                                    : debug->second);
    notifyLogonTimeout(m_settings.getNetworkSettingData().at(KEY_LOGOUT_TIME));
}

void UIServer::notifyLogonTimeout(const std::string &minutes)
{
    CommunicationData reply;
    callComp(ADDR_KEY_LOGIN_CTRL,
             "NOTIFY_SET_TIMEOUT_VALUE(" + std::to_string(std::atoi(minutes.c_str())) + ")",
             &reply);
}

void UIServer::addGetCmdMap(QString command, std::string replyFormat, QList<std::string> keys)
{
    QMap<std::string, QList<std::string>> entry;
    entry.insert(replyFormat, keys);
    getCmdMap.insert(command, entry);
}

std::string UIServer::getHostIPv4()
{
    return NetworkInterface::instance()->getHostIPv4().toLocal8Bit().toStdString();
}

int UIServer::callComp(std::string destination, std::string command, CommunicationData *reply)
{
    return m_bus->call(m_address, addressOf(destination), CommunicationData(command), reply);
}

void UIServer::onDataFromUIClient(const QString &sessionKey, const QVariantList &dataList)
{
    auto request = std::make_shared<HeldConsoleRequest>();
    request->received.start();
    request->sessionKey = sessionKey;
    request->connection = m_pServerAdpter ? m_pServerAdpter->connectionKey() : sessionKey;
    request->commandID = m_pServerAdpter ? m_pServerAdpter->commandID() : 0;
    request->dataList = dataList;
    // The accounts decide what a request may do, and an edit of their file
    // behind the agent's back counts from the next request on: after a
    // change the file is read off this thread first, and the requests wait
    // for that read in the order they came.
    AccountsFileWatch *watch = AccountsFileWatch::installed();
    if (watch && (!m_heldForAccounts.empty() || !watch->current())) {
        m_heldForAccounts.push_back(request);
        if (!watch->reading())
            readAccountsForHeld(watch);
        return;
    }
    dispatchConsoleRequest(request);
}

void UIServer::readAccountsForHeld(AccountsFileWatch *watch)
{
    // The requests held so far came before the read begins: they see the
    // file as it reads.
    const size_t covered = m_heldForAccounts.size();
    const std::weak_ptr<bool> alive = m_alive;
    watch->readThen([this, alive, watch, covered] {
        if (alive.expired())
            return;
        std::deque<std::shared_ptr<HeldConsoleRequest>> ready;
        const bool allSeeIt = watch->current();
        while (!m_heldForAccounts.empty() && (ready.size() < covered || allSeeIt)) {
            ready.push_back(m_heldForAccounts.front());
            m_heldForAccounts.pop_front();
        }
        // Those that came after another change wait for the next read.
        if (!m_heldForAccounts.empty())
            readAccountsForHeld(watch);
        for (const auto &request : ready)
            dispatchConsoleRequest(request);
    });
}

void UIServer::dispatchConsoleRequest(const std::shared_ptr<HeldConsoleRequest> &request)
{
    // What a connection sends after a login whose password is being checked
    // runs once the login has been answered, under the logon it made.
    const auto checking = m_afterLoginCheck.find(request->connection);
    if (checking != m_afterLoginCheck.end()) {
        checking->second.push_back(request);
        return;
    }
    const QVariantList &dataList = request->dataList;
    const bool foreign = !m_logonConnection.isEmpty() && m_logonConnection != request->connection;

    request->entries = m_converter.convertToCommunicationDataList(dataList);
    // Counts the dispatch itself, so that a completion called before the
    // last entry has been dispatched cannot answer early.
    request->pending = 1;
    const std::weak_ptr<bool> alive = m_alive;
    m_dispatchConnection = request->connection;
    for (auto &entry : request->entries) {
        const std::string &text = entry.second.requestText;
        const bool login = isLoginText(text);
        if (foreign && !login) {
            // The logon is another console's: nothing of this request may
            // run under it, and only its login reaches the login controller.
            entry.second.replyText = RESPONSE_STATE_LOGOUT;
            continue;
        }
        debugLogText(": commandString ", text);
        const auto key = entry.first;
        // A component that has long work to do for this command takes the
        // completion and answers through it later; the rest of the request
        // goes on meanwhile.
        DeferredReply::Scope scope(
            [this, alive, request, key, login](const std::string &reply) {
                if (alive.expired())
                    return;
                std::string &replyText = request->entries[key].replyText;
                replyText = reply;
                debugLogText(": respString ", reply);
                // A login is answered once its password has been checked.
                if (login)
                    noteLoginResult(replyText, &request->loginSucceeded, &request->loginFailed,
                                    &request->loginAnswered, &request->account);
                completeConsoleRequest(request);
            },
            request->connection.toStdString());
        // Counted before the call: a completion may come before it returns.
        ++request->pending;
        IniFileWriter *writer = IniFileWriter::installed();
        const IniFileWriter::Ticket savedBefore = writer ? writer->lastQueued() : 0;
        CommunicationData reply;
        if (callComp(ADDR_KEY_LOGIN_CTRL, text, &reply) < 0) {
            qInfo("failed to call");
            debugLog("failed to call");
        }
        if (scope.taken()) {
            if (login && request->pending > 1) {
                request->loginChecking = true;
                m_afterLoginCheck[request->connection];
            }
            continue;
        }
        --request->pending;
        entry.second.replyText = reply.getMessage();
        debugLogText(": respString ", entry.second.replyText);
        if (login) {
            noteLoginResult(entry.second.replyText, &request->loginSucceeded, &request->loginFailed,
                            &request->loginAnswered, &request->account);
        }
        const IniFileWriter::Ticket savedAfter = writer ? writer->lastQueued() : 0;
        if (savedAfter > savedBefore) {
            // The command's settings take effect at once but reach the disk
            // on the writer's thread: the console hears of it when they are
            // there, and of a failure as one.
            ++request->pending;
            writer->whenDone(savedBefore, savedAfter, [this, alive, request, key](bool ok) {
                if (alive.expired())
                    return;
                if (!ok) {
                    std::string &replyText = request->entries[key].replyText;
                    replyText = failedSaveReply(replyText);
                    debugLogText(": settings not saved, respString ", replyText);
                }
                completeConsoleRequest(request);
            });
        }
    }
    m_dispatchConnection.clear();
    completeConsoleRequest(request);
}

// A reply that reports success ("RES_<NAME>{0}...") reports the command's
// failure code for settings it could not save instead; any other reply
// already reports what happened.
std::string UIServer::failedSaveReply(const std::string &reply)
{
    static const std::string success = "{0}";
    const std::string::size_type brace = reply.find('{');
    if (reply.rfind("RES_", 0) != 0 || brace == std::string::npos ||
        reply.compare(brace, success.size(), success) != 0)
        return reply;
    const std::string code = std::to_string(saveFailureCode(reply.substr(4, brace - 4)));
    return reply.substr(0, brace) + "{" + code + "}" + reply.substr(brace + success.size());
}

int UIServer::saveFailureCode(const std::string &command)
{
    // A command whose own failure code means a failed write answers it,
    // whether the write failed at once or later; the general failure (-1)
    // means something else to some screens (the schedule store full, a
    // login ID taken).
    static const std::unordered_map<std::string, int> ownCodes = {
        {"SET_SCHEDULE", -5},
        {"ERASE_SCHEDULE", RefusalCodes::FAILED},
        {"SET_SHUTDOWN_PARAM", RefusalCodes::FAILED},
        {"SET_SHUTDOWN_OPTION", RefusalCodes::FAILED},
    };
    const auto found = ownCodes.find(command);
    return found == ownCodes.end() ? RefusalCodes::NOT_SAVED : found->second;
}

void UIServer::completeConsoleRequest(const std::shared_ptr<HeldConsoleRequest> &request)
{
    if (--request->pending > 0)
        return;
    request->replies =
        m_converter.convertToExternalCommunicationDataList(request->entries, request->dataList);
    answerConsoleRequest(*request);
    if (!request->loginChecking)
        return;
    const auto checking = m_afterLoginCheck.find(request->connection);
    if (checking == m_afterLoginCheck.end())
        return;
    std::deque<std::shared_ptr<HeldConsoleRequest>> after = std::move(checking->second);
    m_afterLoginCheck.erase(checking);
    while (!after.empty()) {
        const std::shared_ptr<HeldConsoleRequest> next = after.front();
        after.pop_front();
        dispatchConsoleRequest(next);
        // Another login of it being checked: the rest wait for that one.
        const auto again = m_afterLoginCheck.find(request->connection);
        if (again != m_afterLoginCheck.end()) {
            for (auto &rest : after)
                again->second.push_back(rest);
            break;
        }
    }
}

void UIServer::answerConsoleRequest(const HeldConsoleRequest &request)
{
    const QVariantList &replies = request.replies;
    const bool stayConnected = m_converter.isLoginStatus(replies);
    if (!m_pServerAdpter)
        return;
    const QString &sessionKey = request.sessionKey;
    const QString &connection = request.connection;
    // Only a login the controller itself accepted binds the logon; the
    // servers learn of it before the reply, so the next request of that
    // connection is already read as logged on.
    if (request.loginSucceeded && stayConnected && m_logonConnection != connection) {
        m_logonConnection = connection;
        m_pServerAdpter->setLogonConnection(connection);
    }
    // The servers learn the answer before the reply leaves: a connection
    // told that another console is logged on is no squatter, one refused
    // for a wrong password may be (its failures are paced below as well).
    // A refused one whose reply is still held has not had its answer: the
    // local server gives its place to a new user only once the reply left.
    const bool failed = request.loginFailed && !request.loginSucceeded;
    if (request.loginAnswered)
        m_pServerAdpter->setLogonAnswered(
            connection,
            request.loginSucceeded ? QString::fromStdString(request.account) : QString(), failed);
    if (failed) {
        // Paced per source across its connections, so that no source's
        // failures hold another's connections open.
        const int hold = m_loginPacer.holdFailure(ConnectionSource::ofConnectionKey(connection),
                                                  request.received.elapsed());
        m_pServerAdpter->dataToUIClientLater(sessionKey, request.commandID, replies, !stayConnected,
                                             hold);
    } else if (!stayConnected) {
        m_pServerAdpter->dataToUIClient(sessionKey, request.commandID, replies, true);
    } else if (m_restartRequired) {
        m_restartRequired = false;
        m_pServerAdpter->dataToUIClient(sessionKey, request.commandID, replies, true);
        m_pServerAdpter->setRemoteAccess(m_remoteAccessBlock == 0);
        m_pServerAdpter->restartSocketServer(m_hostIPv4, m_agentPort);
        disconnectedSock();
    } else {
        m_pServerAdpter->dataToUIClient(sessionKey, request.commandID, replies, false);
    }
}

void UIServer::noteLoginResult(std::string &reply, bool *succeeded, bool *failed, bool *answered,
                               std::string *account)
{
    *answered = true;
    if (reply.rfind(LOGIN_SUCCESS_PREFIX, 0) == 0) {
        *succeeded = true;
        // The account's id is the reply's first text.
        std::vector<char> text(reply.begin() + long(LOGIN_SUCCESS_PREFIX.size()), reply.end());
        text.push_back('\0');
        std::vector<char> area(text.size());
        char *cursor = text.data();
        char *out = area.data();
        if (GetString(&cursor, &out) == 0)
            *account = area.data();
    } else if (reply == LoginController::REPLY_ALREADY_LOGON_MISMATCH) {
        // Told that another console is logged on, as any login is, but its
        // password was wrong: paced and counted as a failed login.
        reply = RESPONSE_ALREADY_LOGON;
        *failed = true;
    } else if (reply != RESPONSE_ALREADY_LOGON) {
        *failed = true;
    }
}

void UIServer::onDataFromUIClientForAgentSearch(const QString &sessionKey,
                                                const QVariantList &dataList)
{
    // An agent search waits on the network: the remote-agent component runs
    // it off the main thread and reports back, and the whole request is
    // answered then. Everything else of the request is answered now.
    HeldRequest held;
    held.entries = m_converter.convertToCommunicationDataList(dataList);
    held.dataList = dataList;
    held.commandID = m_pServerAdpterForAgentSearch ? m_pServerAdpterForAgentSearch->commandID() : 0;
    bool searching = false;
    for (auto &entry : held.entries) {
        std::string text = entry.second.requestText;
        const bool search = text.rfind("SEARCH_AGENT(", 0) == 0 && text.back() == ')';
        if (search) {
            text.pop_back();
            text += "," + EscapeSequence::encode(sessionKey.toStdString()) + ")";
        }
        debugLogText(": commandString ", text);
        CommunicationData reply;
        if (callComp(ADDR_KEY_REMOTE_AGENT_CTRL, text, &reply) < 0)
            debugLog("failed to call");
        if (search && reply.getMessage() == RES_SEARCH_AGENT_PENDING) {
            searching = true;
            continue;
        }
        entry.second.replyText = reply.getMessage();
        debugLogText(": respString ", entry.second.replyText);
    }
    if (searching) {
        m_heldSearches.insert(sessionKey, held);
        return;
    }
    const QVariantList replies =
        m_converter.convertToExternalCommunicationDataList(held.entries, dataList);
    if (m_pServerAdpterForAgentSearch)
        m_pServerAdpterForAgentSearch->dataToUIClient(sessionKey, held.commandID, replies, false);
}

int UIServer::execNotifySearchAgent(const std::string &caller, const std::string &reply)
{
    const QString sessionKey = QString::fromStdString(caller);
    const auto found = m_heldSearches.find(sessionKey);
    if (found == m_heldSearches.end()) {
        m_replyData = CommunicationData("RES_NOTIFY_SEARCH_AGENT{-1}");
        return -1;
    }
    HeldRequest held = found.value();
    m_heldSearches.erase(found);
    for (auto &entry : held.entries) {
        if (entry.second.requestText.rfind("SEARCH_AGENT(", 0) == 0 &&
            entry.second.replyText.empty())
            entry.second.replyText = reply;
    }
    debugLog(": respString " + reply);
    const QVariantList replies =
        m_converter.convertToExternalCommunicationDataList(held.entries, held.dataList);
    if (m_pServerAdpterForAgentSearch)
        m_pServerAdpterForAgentSearch->dataToUIClient(sessionKey, held.commandID, replies, false);
    m_replyData = CommunicationData("RES_NOTIFY_SEARCH_AGENT{0}");
    return 0;
}

void UIServer::disconnectedSock()
{
    if (!m_logonConnection.isEmpty() && m_pServerAdpter)
        m_pServerAdpter->setLogonConnection(QString());
    m_logonConnection.clear();
    std::string logout;
    writeConsoleTransfer(ADDR_KEY_LOGIN_CTRL, "LOGOUT_AGENT", &logout);
    CommunicationData reply;
    if (callComp(ADDR_KEY_LOGIN_CTRL, logout, &reply) < 0)
        qInfo("failed to call");
}

CommunicationData UIServer::receive(CommunicationData request)
{
    m_replyData = CommunicationData();
    const std::string text = request.getMessage();
    qInfo().noquote() << "UIServer::received :" << QString::fromStdString(redactCredentials(text));
    debugLog("UIServer::received : " + redactCredentials(text));
    const int result = Dispatch(getDispatchTable(), nullptr, text, this);
    if (result != 0) {
        qInfo() << "ERROR :" << result;
        debugLog("UIServer::received : Dispatch is fail");
    } else {
        qInfo() << "SUCCESS :" << 0;
        debugLog("UIServer::received : Dispatch is success");
    }
    return m_replyData;
}

int UIServer::sendEventLog(int eventId, std::string text, long long atMs)
{
    // The text travels quoted inside the bus command: it is escaped, so no
    // console text can end the quotes early.
    CommunicationData reply;
    return callComp(ADDR_KEY_EVENT_LOG, eventLogCommand(eventId, text, atMs), &reply);
}

void UIServer::sendChangeEvent(AfterSave::Mark begun, int eventId)
{
    const long long changedAt = GetNowTime();
    m_afterSave.run(begun, [this, eventId, changedAt](bool late) {
        sendEventLog(eventId, std::string(), late ? changedAt : 0);
    });
}

int UIServer::cmdImportSystemInfo(message_header *, parameter *, void *context)
{
    return self(context)->execImportSystemInfo();
}

int UIServer::cmdExportSystemInfo(message_header *, parameter *, void *context)
{
    return self(context)->execExportSystemInfo();
}

int UIServer::cmdGetAdminInfo(message_header *, parameter *, void *context)
{
    return self(context)->execGetAdminInfo();
}

int UIServer::cmdSetAdminInfo(message_header *, parameter *values, void *context)
{
    return self(context)->execSetAdminInfo(values[0].value.text, values[1].value.text,
                                           values[2].value.text);
}

int UIServer::cmdGetHostAddressInfo(message_header *, parameter *, void *context)
{
    return self(context)->execGetHostAddressInfo();
}

int UIServer::cmdGetLogonTimeout(message_header *, parameter *values, void *context)
{
    return self(context)->execGetFunc(QStringLiteral("GET_LOGON_TIMEOUT"), values[0].value.number);
}

int UIServer::cmdGetUpdateDataInterval(message_header *, parameter *values, void *context)
{
    return self(context)->execGetFunc(QStringLiteral("GET_UPDATEDATA_INTERVAL"),
                                      values[0].value.number);
}

int UIServer::cmdGetNetworkPort(message_header *, parameter *values, void *context)
{
    return self(context)->execGetFunc(QStringLiteral("GET_NETWORKPORT"), values[0].value.number);
}

int UIServer::cmdNotifySearchAgent(message_header *, parameter *values, void *context)
{
    // Only the remote-agent component reports searches.
    if (BusCaller::current() != ADDR_KEY_REMOTE_AGENT_CTRL) {
        self(context)->m_replyData = CommunicationData("RES_NOTIFY_SEARCH_AGENT{-1}");
        return -1;
    }
    return self(context)->execNotifySearchAgent(values[0].value.text, values[1].value.text);
}

int UIServer::cmdSetComSetting(message_header *, parameter *values, void *context)
{
    return self(context)->execSetComSetting(values[0].value.number, values[1].value.number,
                                            values[2].value.number, values[3].value.number,
                                            values[4].value.number);
}

static SettingsArchive settingsArchive()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string iniDir = dirs->getIniDir();
    const std::string archive = dirs->concatPath(dirs->getImportExportDir(), "APP_Settings.zip");
    return SettingsArchive(QString::fromStdString(iniDir), QString::fromStdString(archive),
                           QString::fromStdString(dirs->getCustomIniDirPath("INI_IMPORT")));
}

int UIServer::execExportSystemInfo()
{
    return runSettingsArchive("EXPORT_SYSTEM_INFO", &SettingsArchive::exportSettings);
}

int UIServer::execImportSystemInfo()
{
    return runSettingsArchive("IMPORT_SYSTEM_INFO", &SettingsArchive::importSettings);
}

// Packing and unpacking run child programs over files of any size: for a
// console they run on the job thread, and the console gets its reply when
// they have ended.
int UIServer::runSettingsArchive(const std::string &command, bool (SettingsArchive::*operation)())
{
    SettingsArchive archive = settingsArchive();
    // The archive holds the settings saved up to now: the saves still
    // queued for the disk are waited for first.
    IniFileWriter *writer = IniFileWriter::installed();
    const IniFileWriter::Ticket saved = writer ? writer->lastQueued() : 0;
    auto work = [archive, operation, writer, saved]() mutable {
        if (writer)
            writer->waitFor(saved);
        return (archive.*operation)() ? 0 : archive.failureCode();
    };
    const std::string replyPrefix = "RES_" + command + "{";
    if (!DeferredReply::available()) {
        const int result = work();
        m_replyData = CommunicationData(replyPrefix + std::to_string(result) + "}");
        return result;
    }
    // Like the log jobs: a console may have only a few waiting.
    if (m_jobs->queued() >= JobRunner::MAX_QUEUED_JOBS) {
        const std::string refusal =
            command + " refused: " + std::to_string(m_jobs->queued()) + " settings jobs waiting";
        qWarning("%s", refusal.c_str());
        debugLog(refusal);
        m_replyData = CommunicationData(replyPrefix + "-1}");
        return -1;
    }
    DeferredReply::Completion completion = DeferredReply::take();
    m_jobs->post(
        nullptr, work,
        [completion, replyPrefix, command](int result) {
            if (result != 0)
                debugLog(command + " failed");
            completion(replyPrefix + std::to_string(result) + "}");
        },
        m_dispatchConnection.toStdString());
    m_replyData = CommunicationData(replyPrefix + "0}");
    return 0;
}

int UIServer::execGetAdminInfo()
{
    m_settings.readAdminInfo();
    const SystemInfoSettings::Group admin = m_settings.getAdminInfoData();
    // Built without a fixed buffer, so long texts come back whole.
    m_replyData = CommunicationData("RES_GET_ADMIN_INFO{0}{" +
                                    EscapeSequence::encode(admin.at(KEY_ADMIN_INFO)) + "," +
                                    EscapeSequence::encode(admin.at(KEY_LOCATION)) + "," +
                                    EscapeSequence::encode(admin.at(KEY_TEL_NUMBER)) + "}");
    return 0;
}

int UIServer::execSetAdminInfo(const std::string &name, const std::string &location,
                               const std::string &telephone)
{
    m_settings.readAdminInfo();
    const SystemInfoSettings::Group before = m_settings.getAdminInfoData();
    SystemInfoSettings::Group admin = before;
    const bool unchanged = admin[KEY_ADMIN_INFO] == name && admin[KEY_LOCATION] == location &&
                           admin[KEY_TEL_NUMBER] == telephone;
    admin[KEY_ADMIN_INFO] = name;
    admin[KEY_LOCATION] = location;
    admin[KEY_TEL_NUMBER] = telephone;
    m_settings.setAdminInfoData(admin);
    const AfterSave::Mark begun = AfterSave::begin();
    const bool written = m_settings.writeAdminInfo();
    // A change the disk refused is not in force: a later read must neither
    // answer it nor write it into a file it creates.
    if (!written)
        m_settings.setAdminInfoData(before);
    if (written && !unchanged)
        sendChangeEvent(begun, 1117);
    const int result = written ? 0 : -1;
    m_replyData = CommunicationData("RES_SET_ADMIN_INFO{" + std::to_string(result) + "}");
    return result;
}

int UIServer::execGetHostAddressInfo()
{
    m_hostIPv4 = getHostIPv4();
    debugLog("getHostIPv4() " + m_hostIPv4);
    m_replyData =
        CommunicationData("RES_GET_HOSTADDRESS_INFO{0}{" + EscapeSequence::encode(m_hostIPv4) +
                          "," + std::to_string(m_agentPort) + "}");
    return 0;
}

void UIServer::selectDataType(long long n)
{
    if (n != 0)
        m_settings.createDefaultNetWorkSetting();
    else
        m_settings.readNetworkSetting();
}

int UIServer::execGetFunc(QString command, long long n)
{
    selectDataType(n);
    const QMap<std::string, QList<std::string>> entry = getCmdMap.value(command);
    if (entry.isEmpty())
        return -1;
    std::string reply = entry.firstKey();
    const std::string values = joinValues(m_settings.getNetworkSettingData(), entry.first());
    reply.replace(reply.find("%d"), 2, "0");
    reply.replace(reply.find("%s"), 2, values);
    m_replyData = CommunicationData(reply);
    return 0;
}

int UIServer::execSetComSetting(long long port, long long broadcast, long long block,
                                long long updateTime, long long logoffTime)
{
    const std::pair<const std::string *, long long> arguments[] = {
        {&KEY_AGENT_PORT, port},
        {&KEY_IS_BRODCAST, broadcast},
        {&KEY_IS_BLOCK_REMOTE_ACCESS, block},
        {&KEY_DATA_UPDATE_TIME, updateTime},
        {&KEY_LOGOUT_TIME, logoffTime},
    };
    // Values the console's screen never offers are refused whole.
    for (const auto &argument : arguments) {
        const NetworkSettingRange *range = findNetworkSettingRange(*argument.first);
        if (range && (argument.second < range->minimum || argument.second > range->maximum)) {
            m_replyData = CommunicationData("RES_SET_COM_SETTING{-1}");
            return -1;
        }
    }

    // Without a file the values go onto the defaults, so the change is kept.
    if (m_settings.isSystemInfoNetworkSettingFileExists())
        m_settings.readNetworkSetting();
    else
        m_settings.createDefaultNetWorkSetting();
    SystemInfoSettings::Group values = m_settings.getNetworkSettingData();
    const SystemInfoSettings::Group old = values;
    auto differs = [&values](const std::string &key, long long value) {
        return values[key] != std::to_string(value);
    };
    const bool portChanged = differs(KEY_AGENT_PORT, port);
    const bool blockChanged = differs(KEY_IS_BLOCK_REMOTE_ACCESS, block);
    const bool broadcastChanged = differs(KEY_IS_BRODCAST, broadcast);
    const bool updateChanged = differs(KEY_DATA_UPDATE_TIME, updateTime);
    const bool logoffChanged = differs(KEY_LOGOUT_TIME, logoffTime);
    // The values in force (a stored one clamped at load, a missing file's
    // defaults) are not stored again.
    if (!portChanged && !blockChanged && !broadcastChanged && !updateChanged && !logoffChanged) {
        m_replyData = CommunicationData("RES_SET_COM_SETTING{0}");
        return 0;
    }
    const SaveRollback::Mark begun = m_comRollback.begin();
    for (const auto &argument : arguments)
        values[*argument.first] = std::to_string(argument.second);
    m_settings.setNetworkSettingData(values);

    const bool written = m_settings.writeNetworkSetting();
    if (written) {
        if (portChanged || blockChanged)
            sendChangeEvent(begun, 1024);
        if (broadcastChanged)
            sendChangeEvent(begun, 1120);
        if (updateChanged)
            sendChangeEvent(begun, 1061);
        if (logoffChanged)
            sendChangeEvent(begun, 1109);
        const bool restartRequired = m_restartRequired;
        const int agentPort = m_agentPort;
        const int remoteAccessBlock = m_remoteAccessBlock;
        if (portChanged || broadcastChanged || blockChanged)
            m_restartRequired = true;
        m_agentPort = int(port);
        m_remoteAccessBlock = int(block);
        // The level follows the port and the broadcast choice when one of
        // them changes; otherwise the level in force stays, whoever set it.
        const bool level = portChanged || broadcastChanged;
        applyComSetting(values, level);
        m_comRollback.arm(begun,
                          [this, old, restartRequired, agentPort, remoteAccessBlock, level] {
                              // The file kept these; the components told of the new ones
                              // are told again.
                              m_settings.setNetworkSettingData(old);
                              m_restartRequired = restartRequired;
                              m_agentPort = agentPort;
                              m_remoteAccessBlock = remoteAccessBlock;
                              applyComSetting(old, level);
                              return true;
                          },
                          {});
    }
    const int result = written ? 0 : -1;
    m_replyData = CommunicationData("RES_SET_COM_SETTING{" + std::to_string(result) + "}");
    return result;
}

void UIServer::applyComSetting(const SystemInfoSettings::Group &values, bool level)
{
    const auto number = [&values](const std::string &key) {
        const auto found = values.find(key);
        return found == values.end() ? 0 : std::atoll(found->second.c_str());
    };
    CommunicationData reply;
    callComp(ADDR_KEY_LOGIN_CTRL,
             "NOTIFY_SET_TIMEOUT_VALUE(" + std::to_string(number(KEY_LOGOUT_TIME)) + ")", &reply);
    if (!level)
        return;
    const long long port = number(KEY_AGENT_PORT);
    const int implied = port == 0 ? 2 : (number(KEY_IS_BRODCAST) == 0 ? 1 : 0);
    callComp(ADDR_KEY_REMOTE_AGENT_CTRL, "SET_COMMUNICATION_LEVEL(" + std::to_string(implied) + ")",
             &reply);
}
