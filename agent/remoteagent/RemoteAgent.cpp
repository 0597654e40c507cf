/*
 * Runs this host's part in the agent network and answers the commands that reach it over the bus.
 * Notices heard on the UDP receiver's thread arrive here as queued signals, which restart the
 * browse-master count, set the master's address and plan a registration. Time comes from the
 * retarder: setRetard asks it to send a command back after a delay, receive looks up the handler
 * in COMMANDS, and the interval handlers ask again to keep their cycles going. Network requests
 * run on the client's thread or in the search pool, and their results return as queued calls to
 * this object's thread.
 */
#include "RemoteAgent.h"

#include "AgentRecordSet.h"
#include "AgentTCPClient.h"
#include "AgentTCPServer.h"
#include "AgentTlsSetup.h"
#include "AgentUDPClient.h"
#include "AgentUDPServer.h"
#include "BusCaller.h"
#include "Connector.h"
#include "CurrentThreadName.h"
#include "EscapeSequence.h"
#include "MessageGrammar.h"
#include "RemoteAgentLogger.h"
#include "RemoteAgentRecordUIConverter.h"
#include "SelfAgentRecordBuilder.h"
#include "SharedConstants.h"

#include <QDebug>
#include <QHostAddress>
#include <QMetaObject>
#include <QRegularExpression>

#include <vector>

namespace {

// Plain answers: OK from the handlers of the retarder's commands, ERROR for an unknown command and
// for one from a sender that may not give it.
const QString RES_OK = QStringLiteral("OK");
const QString RES_ERROR = QStringLiteral("ERROR");

} // namespace

// One entry of the dispatch table. The sender is held as a pointer to its key, so building the
// table does not read a string that may not be constructed yet.
struct RemoteAgent::Command
{
    const char *name;
    // The only component that may send it; null: anybody (the console side).
    const std::string *sender;
    // Gets the whole message, name included, and returns the full reply text; a handler with
    // arguments takes them out of the message itself.
    QString (RemoteAgent::*handler)(const QString &message);
};

// Tried in this order; the first name the message begins with wins.
const RemoteAgent::Command RemoteAgent::COMMANDS[] = {
    {"GET_AGENT_LIST", nullptr, &RemoteAgent::execGetAgentList},
    // The agent-search server, for a console on this host.
    {"SEARCH_AGENT", &ADDR_KEY_UISERVER_CTRL, &RemoteAgent::execSearchAgent},
    {"REMOTE_AGENT_INTERVAL_NOTIFY", &ADDR_KEY_RETARDER_CTRL, &RemoteAgent::execIntervalNotify},
    {"REMOTE_AGENT_REGISTER_DELAY", &ADDR_KEY_RETARDER_CTRL, &RemoteAgent::execRegisterDelay},
    {"REMOTE_AGENT_INTERVAL_EXPIRE", &ADDR_KEY_RETARDER_CTRL, &RemoteAgent::execIntervalExpire},
    {"REMOTE_AGENT_INTERVAL_GET_AGENT_LIST", &ADDR_KEY_RETARDER_CTRL,
     &RemoteAgent::execIntervalGetAgentList},
    {"SET_COMMUNICATION_LEVEL", &ADDR_KEY_UISERVER_CTRL, &RemoteAgent::execSetCommunicationLevel},
    {"GET_COMMUNICATION_LEVEL", nullptr, &RemoteAgent::execGetCommunicationLevel},
};

// Builds the workers, wires them, queues their first calls for the configured level, starts their
// threads, and only then joins the bus and starts the three timed cycles. A null connector is
// accepted: the agent then has no bus, and setRetard requests nothing.
RemoteAgent::RemoteAgent(Connector *connector, QObject *parent, RemoteAgentParams &params)
    : QObject(parent), m_connector(connector), m_params(params),
      m_agentState(params.getBindAddress()),
      m_registerDelay(quint32(params.getMsMaxDelayRegister()))
{
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent start"));

    // Shared by the agent list, the TCP server and the registering client. As a child of this
    // object it is deleted after the destructor's body, when the threads that use it have ended.
    m_builder = new SelfAgentRecordBuilder(connector, this);
    m_agentList = new AgentRecordSet(m_builder);
    // The three workers that change threads get no parent, since Qt does not move an object that
    // has one. Without a bind address the server listens on every interface.
    m_tcpServer = new AgentTCPServer(
        m_agentList, m_builder, nullptr, AgentTCPServer::MAX_CONNECTIONS,
        params.getBindAddress().isNull() ? QHostAddress::Any : params.getBindAddress());
    m_udpServer = new AgentUDPServer(params.getUDPPort(), params.getLimitRegisterFailed());
    m_tcpClient = new AgentTCPClient(m_builder);
    // Separate from m_tcpClient so that searches do not wait behind registrations and fetches on
    // the client's thread. It needs no record builder, its signals are not connected, and the
    // search pool's threads call it directly.
    m_searchClient = new AgentTCPClient(nullptr, this);
    m_searchPool.setMaxThreadCount(MAX_SEARCHES);
    m_udpClient = new AgentUDPClient(params.getBroadcastAddress(), params.getUDPPort(),
                                     params.getBindAddress(), this);

    // The receiver emits from its own thread, so these three slots run queued in this object's
    // thread, in the order they are connected here, once for each notice.
    connect(m_udpServer, &AgentUDPServer::receivedNotification, &m_agentState, &AgentState::reset);
    connect(m_udpServer, &AgentUDPServer::receivedNotification, this,
            &RemoteAgent::setBrowseMasterAddress);
    connect(m_udpServer, &AgentUDPServer::receivedNotification, this,
            &RemoteAgent::setRegisterDelay);
    // The election and the sender both live in this object's thread, so the notice goes out within
    // the tick that calls update().
    connect(&m_agentState, &AgentState::promotedBrowseMaster, m_udpClient,
            &AgentUDPClient::notifyBrowseMaster);
    // Both results come from the client's thread and are queued to this one, so the slots can
    // change m_fetchPending and read m_fetchedList without a lock.
    connect(m_tcpClient, &AgentTCPClient::finishedRegisterSelfAgent, this,
            &RemoteAgent::processRegisterAgentResult);
    connect(m_tcpClient, &AgentTCPClient::finishedFetchAgentList, this,
            &RemoteAgent::processFetchAgentListResult);

    m_tcpServerThread.setObjectName(QStringLiteral("AgentTCPServer"));
    m_udpServerThread.setObjectName(QStringLiteral("AgentUDPServer"));
    m_tcpClientThread.setObjectName(QStringLiteral("AgentTCPClient"));
    // The moves come before the threads start and before any call is queued, so each worker's
    // calls are delivered in its own thread.
    m_tcpServer->moveToThread(&m_tcpServerThread);
    m_udpServer->moveToThread(&m_udpServerThread);
    m_tcpClient->moveToThread(&m_tcpClientThread);
    // Each worker goes with its thread, in that thread.
    connect(&m_tcpServerThread, &QThread::finished, m_tcpServer, &QObject::deleteLater);
    connect(&m_udpServerThread, &QThread::finished, m_udpServer, &QObject::deleteLater);
    connect(&m_tcpClientThread, &QThread::finished, m_tcpClient, &QObject::deleteLater);

    // A trial load whose configuration is dropped: it only puts the reason into the log at the
    // start. The level is applied below whatever the result. Stand-alone has no links and needs no
    // identity.
    if (params.getCommunicationLevel() != COMMUNICATION_LEVEL_STAND_ALONE) {
        QSslConfiguration configuration;
        QString why;
        if (!agentSslConfiguration(params, &configuration, &why))
            qWarning().noquote() << "Agent network off: no TLS identity:" << why;
    }
    // Silent serves requests but hears no notices; stand-alone starts neither server and disables
    // the client; normal starts both servers. The client is enabled from its construction, so only
    // stand-alone has to set it.
    switch (params.getCommunicationLevel()) {
    case COMMUNICATION_LEVEL_SILENT:
        RemoteAgentLogger::write(QStringLiteral("Communication Level : SILENT"));
        m_agentState.setSilent(true);
        m_agentList->clear();
        setBrowseMasterAddress(QString::fromLatin1(BROWSE_MASTER_SELF));
        // The thread is not running yet; the queued call waits and is delivered once its event
        // loop starts.
        QMetaObject::invokeMethod(m_tcpServer, "invoke", Qt::QueuedConnection);
        break;
    case COMMUNICATION_LEVEL_STAND_ALONE:
        RemoteAgentLogger::write(QStringLiteral("Communication Level : STAND ALONE"));
        m_agentState.setSilent(true);
        m_agentList->clear();
        setBrowseMasterAddress(QString::fromLatin1(BROWSE_MASTER_SELF));
        m_tcpClient->setEnabled(false);
        break;
    default:
        RemoteAgentLogger::write(QStringLiteral("Communication Level : NORMAL"));
        QMetaObject::invokeMethod(m_tcpServer, "invoke", Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_udpServer, "invoke", Qt::QueuedConnection);
        break;
    }

    m_tcpServerThread.start(QThread::InheritPriority);
    m_udpServerThread.start(QThread::InheritPriority);
    m_tcpClientThread.start(QThread::InheritPriority);

    // The address must be set before the first setRetard, which names it as the caller. Joining
    // the bus this late means a command finds all the workers in place.
    m_ownAddress = Address(ADDR_KEY_REMOTE_AGENT_CTRL);
    if (m_connector)
        m_connector->connect(m_ownAddress, this);
    // A queued call can carry only registered argument types. Without this name the fetchAgentList
    // call with its list pointer would fail at run time.
    qRegisterMetaType<QList<AgentRecord> *>("QList<AgentRecord>*");

    // The first request of each cycle. From here on each handler asks for its own next tick, so a
    // handler that returned without doing so would end its cycle.
    setNotificationInterval();
    setIntervalExpire();
    setIntervalGetAgentList();
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent initialized"));
}

// The order matters: leave the bus so no new command comes in, let the searches end, stop the
// threads, and delete the agent list last, since the server's connections use it.
RemoteAgent::~RemoteAgent()
{
    if (m_connector)
        m_connector->disconnect(m_ownAddress, this);
    // Each search ends within its time-outs; their reports die with us.
    m_searchPool.waitForDone();

    const struct
    {
        QThread *thread;
        const char *running;
        const char *finished;
    } threads[] = {
        {&m_tcpClientThread, "TCPClientThread is still runnning.. request quit.",
         "TCPClientThread wait finished"},
        {&m_udpServerThread, "UDPServerThread is still runnning.. request quit.",
         "UDPServerThread wait finished"},
        {&m_tcpServerThread, "TCPServerThread is still runnning.. request quit.",
         "TCPServerThread wait finished"},
    };
    // All threads are told to quit before any is waited for, so they wind down side by side rather
    // than one after another.
    for (const auto &entry : threads) {
        if (entry.thread->isRunning()) {
            qInfo("%s", entry.running);
            entry.thread->quit();
        }
    }
    for (const auto &entry : threads) {
        entry.thread->wait();
        qInfo("%s", entry.finished);
    }
    // The TCP server's connections used the list; they have ended with it.
    delete m_agentList;
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent destructed"));
}

// The first name the text begins with decides: a wrong sender is refused at once, and later
// entries are not tried. Names match as prefixes, so a new name that begins with an existing one
// must stand before it in COMMANDS.
CommunicationData RemoteAgent::receive(CommunicationData message)
{
    const QString text = QString::fromUtf8(message.getMessage().c_str());
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Received : %1").arg(text));
    for (const Command &command : COMMANDS) {
        if (!text.startsWith(QLatin1String(command.name)))
            continue;
        const std::string sender = BusCaller::current();
        if (command.sender && sender != *command.sender) {
            qWarning().noquote() << "RemoteAgent refused" << command.name << "from"
                                 << QString::fromStdString(sender);
            return CommunicationData(RES_ERROR.toStdString());
        }
        return CommunicationData((this->*command.handler)(text).toUtf8().toStdString());
    }
    return CommunicationData(RES_ERROR.toStdString());
}

// Takes the text between name(" and the last ") of the message, so quotes inside it are kept as
// they are. For REMOTE_AGENT_REGISTER_DELAY("host1") the opening is 29 characters long and the
// closing is found at 34, which leaves the 5 characters host1. An empty argument is accepted. On
// false *argument is untouched.
bool RemoteAgent::quotedArgument(const QString &message, const QString &name, QString *argument)
{
    const QString opening = name + QStringLiteral("(\"");
    if (!message.startsWith(opening))
        return false;
    const int closing = message.lastIndexOf(QStringLiteral("\")"));
    // Covers a missing closing (-1) and a message ending in name("), where the opening's own quote
    // would be taken for the closing one.
    if (closing < opening.size())
        return false;
    *argument = message.mid(opening.size(), closing - opening.size());
    return true;
}

QString RemoteAgent::fetchAgentList()
{
    const QList<AgentRecord> records = m_agentList->getList();
    return QStringLiteral("RES_GET_AGENT_LIST{0}") +
           RemoteAgentRecordUIConverter().toString(records);
}

// The key by which searches are limited: a caller ending in _u1000 becomes "uid 1000", so all of
// that user's connections share one key. A caller without such an ending stands for itself.
QString RemoteAgent::searcherOf(const QString &caller)
{
    static const QRegularExpression user(QStringLiteral("_u(\\d+)$"));
    const QRegularExpressionMatch match = user.match(caller);
    return match.hasMatch() ? QStringLiteral("uid ") + match.captured(1) : caller;
}

// Checks the request and starts the search in the pool, so the bus call returns at once with the
// pending reply; the outcome follows through finishSearch. A refusal is final, and no notice
// follows it.
QString RemoteAgent::searchAgent(const QString &address, const QString &caller)
{
    // Asks m_tcpClient because the level switches only that client; m_searchClient is never
    // disabled here.
    if (!m_tcpClient->isEnabled())
        return QStringLiteral("RES_SEARCH_AGENT{%1}").arg(REMOTE_AGENT_CLIENT_DISABLED);
    // Only an address: resolving a name could hold the search for long.
    QHostAddress host;
    if (!host.setAddress(address))
        return QStringLiteral("RES_SEARCH_AGENT{%1}").arg(REMOTE_AGENT_NO_CONNECTION);
    // One search at a time per local user, whatever number of connections
    // that user opens.
    const QString searcher = searcherOf(caller);
    // Counts the callers whose searches have not yet been reported. The limit equals the pool's
    // thread count, so accepted searches do not pile up in the pool's queue.
    bool busy = m_searching.size() >= MAX_SEARCHES;
    for (const QString &running : qAsConst(m_searching))
        busy = busy || searcherOf(running) == searcher;
    if (busy)
        return QStringLiteral("RES_SEARCH_AGENT{%1}").arg(REMOTE_AGENT_SEARCH_BUSY);
    // Entered before the search starts and removed in finishSearch, so the pool's threads never
    // touch the set.
    m_searching.insert(caller);
    AgentTCPClient *client = m_searchClient;
    const QString target = host.toString();
    m_searchPool.start([this, client, target, caller] {
        // The pool's threads come and go; each is numbered once, as it
        // takes its first search.
        static std::atomic<int> started{0};
        // Set once per thread: a pool thread that is used again keeps its number, while the shared
        // counter goes on for new threads.
        thread_local const int number = ++started;
        setCurrentThreadName(QStringLiteral("AgentSearch %1").arg(number).toLatin1().constData());
        AgentRecord record;
        const RemoteAgentError result = client->searchRemoteAgent(target, &record);
        // The result is copied into a call queued to this object. If the object is destroyed
        // first, Qt drops the call.
        QMetaObject::invokeMethod(
            this, [this, caller, result, record] { finishSearch(caller, result, record); },
            Qt::QueuedConnection);
    });
    return QString::fromStdString(RES_SEARCH_AGENT_PENDING);
}

// Frees the caller's place before anything else, so the user can search again even when there is
// no bus to report to. A negative result is sent as the code alone, any other as 0 with the
// record.
void RemoteAgent::finishSearch(const QString &caller, RemoteAgentError result,
                               const AgentRecord &record)
{
    m_searching.remove(caller);
    const QString reply = result < 0 ? QStringLiteral("RES_SEARCH_AGENT{%1}").arg(result)
                                     : QStringLiteral("RES_SEARCH_AGENT{0}") +
                                           RemoteAgentRecordUIConverter().toSearchedString(record);
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Search Agent : %1").arg(reply));
    if (!m_connector)
        return;
    // The caller is sent along with the reply so that the receiving side can tell whose search has
    // ended, since several may run at once.
    const std::string notice = "NOTIFY_SEARCH_AGENT(" +
                               EscapeSequence::encode(caller.toUtf8().toStdString()) + "," +
                               EscapeSequence::encode(reply.toUtf8().toStdString()) + ")";
    CommunicationData answer;
    m_connector->call(m_ownAddress, Address(ADDR_KEY_UISERVER_CTRL), CommunicationData(notice),
                      &answer);
}

QString RemoteAgent::execGetAgentList(const QString &)
{
    const QString reply = fetchAgentList();
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Get Agent List : %1").arg(reply));
    return reply;
}

QString RemoteAgent::execSearchAgent(const QString &message)
{
    // SEARCH_AGENT("address","caller"): the server names the console it asks for.
    const std::string text = message.toUtf8().toStdString();
    // Parse works through non-const pointers, so it gets a private copy ending in a zero byte and
    // an output area of the same size. Both must live until the values have been turned into
    // QStrings.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    std::vector<char> area(copy.size());
    parameter values[DISPATCH_MAX_VALUES + 1] = {};
    char *cursor = copy.data();
    char *out = area.data();
    // The cursor must have reached the end, so a message with anything after the closing
    // parenthesis is refused as malformed.
    const QString reply =
        Parse(&cursor, "SEARCH_AGENT(%s,%s)", values, &out) == 0 && *cursor == '\0'
            ? searchAgent(QString::fromUtf8(values[0].value.text),
                          QString::fromUtf8(values[1].value.text))
            : QStringLiteral("RES_SEARCH_AGENT{-1}");
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Search Agent : %1").arg(reply));
    return reply;
}

QString RemoteAgent::execIntervalNotify(const QString &)
{
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Remote Agent Interval"));
    // A receiver whose port could not be bound tries again at every tick; one
    // that listens is left alone rather than woken to say so.
    if (m_params.getCommunicationLevel() == COMMUNICATION_LEVEL_NORMAL &&
        !m_udpServer->isListening())
        QMetaObject::invokeMethod(m_udpServer, "invoke", Qt::QueuedConnection);
    // May make this agent browse master and send its notice: after an accepted notice the first
    // tick counts 1, and the second counts 2 and sends.
    m_agentState.update();
    setNotificationInterval();
    return RES_OK;
}

// The delayed second half of setRegisterDelay: the host is the one whose notice was heard, carried
// through the retarder inside the command text.
QString RemoteAgent::execRegisterDelay(const QString &message)
{
    QString host;
    if (!quotedArgument(message, QStringLiteral("REMOTE_AGENT_REGISTER_DELAY"), &host))
        return QStringLiteral("RES_REMOTE_AGENT_REGISTER_DELAY{-1}");
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent Remote Agent Register Delay"));
    // The client's thread makes no bus requests: it sends the record built here.
    m_builder->createAgentRecord();
    QMetaObject::invokeMethod(m_tcpClient, "registerSelfAgent", Qt::QueuedConnection,
                              Q_ARG(QString, host));
    return RES_OK;
}

QString RemoteAgent::execIntervalExpire(const QString &)
{
    // Only the browse master drops agents that stopped registering; the others take over the
    // master's list in processFetchAgentListResult. The next tick is requested either way, since
    // the role can change in between.
    if (m_agentState.isBrowseMaster())
        m_agentList->expire();
    setIntervalExpire();
    return RES_OK;
}

QString RemoteAgent::execIntervalGetAgentList(const QString &)
{
    // The fetched list is the client thread's until it reports.
    if (!m_agentState.isBrowseMaster() && !m_fetchPending && m_tcpClient->isEnabled()) {
        // Set before the call is queued. While it is set no second fetch starts, so m_fetchedList
        // is never written by two fetches or read here while one fills it.
        m_fetchPending = true;
        QMetaObject::invokeMethod(m_tcpClient, "fetchAgentList", Qt::QueuedConnection,
                                  Q_ARG(QString, m_browseMasterAddress),
                                  Q_ARG(QList<AgentRecord> *, &m_fetchedList));
    }
    // A silent agent's list was cleared down to its own record, and this tick is what keeps that
    // record current.
    if (m_agentState.isSilent())
        m_agentList->updateSelfAgent();
    setIntervalGetAgentList();
    return RES_OK;
}

// Reads the number between the first ( and the last ): in SET_COMMUNICATION_LEVEL(1) these are at
// 23 and 25, which leaves the one character at 24. Empty parentheses fail in toInt and are
// refused.
QString RemoteAgent::execSetCommunicationLevel(const QString &message)
{
    const int open = message.indexOf(QLatin1Char('('));
    const int close = message.lastIndexOf(QLatin1Char(')'));
    bool isNumber = false;
    const int level = open >= 0 && close > open
                          ? message.mid(open + 1, close - open - 1).trimmed().toInt(&isNumber)
                          : 0;
    // A level that is not one of the three changes nothing, a missing one included.
    if (!isNumber || level < COMMUNICATION_LEVEL_NORMAL || level > COMMUNICATION_LEVEL_STAND_ALONE)
        return QStringLiteral("RES_SET_COMMUNICATION_LEVEL{-1}");

    const RemoteAgentCommunicationLevel old = m_params.getCommunicationLevel();
    const RemoteAgentCommunicationLevel wanted = RemoteAgentCommunicationLevel(level);
    // The level in force is not saved again: a new agent's file would get
    // the defaults of every key it leaves out.
    if (wanted == old)
        return QStringLiteral("RES_SET_COMMUNICATION_LEVEL{0}");
    // Taken before the level changes and handed to arm only after a successful save, so a change
    // that was not saved leaves no rollback behind.
    const SaveRollback::Mark begun = m_levelRollback.begin();
    applyLevel(wanted);
    m_params.setCommunicationLevel(wanted);
    if (!m_params.save()) {
        // In force until the service stops, but it will not survive a restart.
        qWarning().noquote() << "RemoteAgent: communication level" << level
                             << "is in force but could not be saved.";
        return QStringLiteral("RES_SET_COMMUNICATION_LEVEL{-1}");
    }
    // The first function puts the old level back in force and saves it; the second tells whether
    // the level set here is still the current one.
    m_levelRollback.arm(
        begun,
        [this, old] {
            applyLevel(old);
            m_params.setCommunicationLevel(old);
            return m_params.save();
        },
        [this, wanted] { return m_params.getCommunicationLevel() == wanted; });
    return QStringLiteral("RES_SET_COMMUNICATION_LEVEL{0}");
}

QString RemoteAgent::execGetCommunicationLevel(const QString &)
{
    return QStringLiteral("RES_GET_COMMUNICATION_LEVEL{0}{%1}")
        .arg(int(m_params.getCommunicationLevel()));
}

// Switches the running workers without saving anything. The servers are only sent queued calls, so
// they may still be starting or stopping when this returns. Calling invoke on a server that
// already runs just returns an error code. After a switch to normal the master's address stays as
// it was until a notice is heard.
void RemoteAgent::applyLevel(RemoteAgentCommunicationLevel level)
{
    switch (level) {
    case COMMUNICATION_LEVEL_NORMAL:
        RemoteAgentLogger::write(QStringLiteral("Set Communication Level : NORMAL"));
        m_agentState.setSilent(false);
        QMetaObject::invokeMethod(m_tcpServer, "invoke", Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_udpServer, "invoke", Qt::QueuedConnection);
        m_tcpClient->setEnabled(true);
        break;
    case COMMUNICATION_LEVEL_SILENT:
        RemoteAgentLogger::write(QStringLiteral("Set Communication Level : SILENT"));
        m_agentState.setSilent(true);
        QMetaObject::invokeMethod(m_udpServer, "stop", Qt::QueuedConnection);
        // The silent level serves requests, also after stand-alone stopped the server.
        QMetaObject::invokeMethod(m_tcpServer, "invoke", Qt::QueuedConnection);
        m_agentList->clear();
        setBrowseMasterAddress(QString::fromLatin1(BROWSE_MASTER_SELF));
        m_tcpClient->setEnabled(true);
        break;
    case COMMUNICATION_LEVEL_STAND_ALONE:
        RemoteAgentLogger::write(QStringLiteral("Set Communication Level : STAND ALONE"));
        m_agentState.setSilent(true);
        QMetaObject::invokeMethod(m_udpServer, "stop", Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_tcpServer, "stop", Qt::QueuedConnection);
        m_agentList->clear();
        setBrowseMasterAddress(QString::fromLatin1(BROWSE_MASTER_SELF));
        m_tcpClient->setEnabled(false);
        // A disabled client reports nothing, so no fetch is awaited any more.
        m_fetchPending = false;
        break;
    }
}

// Takes a notice's sender, or BROWSE_MASTER_SELF when the level leaves no other master. The next
// list fetch goes to this address.
void RemoteAgent::setBrowseMasterAddress(QString host)
{
    RemoteAgentLogger::write(QStringLiteral("RemoteAgent New BrowseMaster Address : %1").arg(host));
    m_browseMasterAddress = host;
}

// Does not register at once: the command comes back to execRegisterDelay after the generated
// delay, so that agents hearing the same notice do not all connect together.
void RemoteAgent::setRegisterDelay(QString host)
{
    const QString command = QStringLiteral("REMOTE_AGENT_REGISTER_DELAY(\"%1\")").arg(host);
    setRetard(int(m_registerDelay.generate()), command, "RemoteAgent Set Register Delay: %1");
}

// Calls the receiver directly from this thread, which its locked ignore table allows. A success
// clears the host's failure count.
void RemoteAgent::processRegisterAgentResult(QString host, int result)
{
    if (result < 0)
        m_udpServer->registerIgnore(host);
    else
        m_udpServer->unregisterIgnore(host);
}

void RemoteAgent::processFetchAgentListResult(QString host, int errorCode)
{
    // Cleared before the error check, since a failed fetch that left it set would block every
    // later one.
    m_fetchPending = false;
    // A failed fetch counts against the host just as a failed registration does, but a successful
    // one does not clear the count.
    if (errorCode != 0) {
        m_udpServer->registerIgnore(host);
        return;
    }
    // A fetch that ended after a switch to stand-alone leaves the own record alone.
    if (m_tcpClient->isEnabled())
        m_agentList->updateAgentList(m_fetchedList);
}

void RemoteAgent::setNotificationInterval()
{
    setRetard(m_params.getMsNotificationInterval(),
              QString::fromLatin1("REMOTE_AGENT_INTERVAL_NOTIFY"),
              "RemoteAgent Set Notifycation Interval : %1");
}

void RemoteAgent::setIntervalExpire()
{
    setRetard(m_params.getMsIntervalExpire(), QString::fromLatin1("REMOTE_AGENT_INTERVAL_EXPIRE"),
              nullptr);
}

void RemoteAgent::setIntervalGetAgentList()
{
    setRetard(m_params.getMsIntervalGetAgentList(),
              QString::fromLatin1("REMOTE_AGENT_INTERVAL_GET_AGENT_LIST"), nullptr);
}

// Asks the retarder to send command back to this agent after delayMs. The command is encoded
// because it can hold quotes, commas and parentheses of its own, as the registration command does.
// The retarder's reply is not examined. A null logFormat keeps the request out of the log.
void RemoteAgent::setRetard(int delayMs, const QString &command, const char *logFormat)
{
    const std::string request = "SET_RETARD(" + ADDR_KEY_REMOTE_AGENT_CTRL + "," +
                                std::to_string(delayMs) + "," +
                                EscapeSequence::encode(command.toUtf8().toStdString()) + ")";
    if (logFormat)
        RemoteAgentLogger::write(
            QString::fromLatin1(logFormat).arg(QString::fromStdString(request)));
    if (!m_connector)
        return;
    CommunicationData reply;
    m_connector->call(m_ownAddress, Address(ADDR_KEY_RETARDER_CTRL), CommunicationData(request),
                      &reply);
}
