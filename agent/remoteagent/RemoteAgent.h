#pragma once

#include "Address.h"
#include "AgentRecord.h"
#include "AgentState.h"
#include "Receivable.h"
#include "RegisterDelayGenerator.h"
#include "RemoteAgentError.h"
#include "RemoteAgentParams.h"
#include "SaveRollback.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QThreadPool>

class AgentRecordSet;
class AgentTCPClient;
class AgentTCPServer;
class AgentUDPClient;
class AgentUDPServer;
class Connector;
class SelfAgentRecordBuilder;

// The bus component "RemoteAgentController": lets agents on the network know
// each other. It runs the browse-master election over UDP notices, keeps the
// agent list (as browse master) or fetches it from the browse master, and
// answers the consoles' agent-list and agent-search requests. Three chains
// of retarder commands drive it; the TCP server, UDP server and TCP client
// each work in a thread of their own and report back by queued signals, so
// every bus call stays on the main thread.
class RemoteAgent : public QObject, public Receivable
{
    Q_OBJECT
public:
    static constexpr const char *BROWSE_MASTER_SELF = "127.0.0.1";
    // Searches that may wait on the network at once; more are answered busy.
    static constexpr int MAX_SEARCHES = 4;

    // params: the settings it reads and saves the level to.
    explicit RemoteAgent(Connector *connector, QObject *parent = nullptr,
                         RemoteAgentParams &params = RemoteAgentParams::getInstance());
    ~RemoteAgent() override;

    CommunicationData receive(CommunicationData message) override;

    QString getBrowseMasterAddress() const { return m_browseMasterAddress; }
    const AgentState &getAgentState() const { return m_agentState; }

    // The reply text of the agent-list request.
    QString fetchAgentList();
    // Starts the search of the agent at address (a numeric address, never a
    // name) for caller, off the main thread; the reply text reaches
    // "UIServerController" as NOTIFY_SEARCH_AGENT(caller,reply). Returns
    // RES_SEARCH_AGENT_PENDING, or the failure reply when the search cannot start.
    QString searchAgent(const QString &address, const QString &caller);

public slots:
    void setBrowseMasterAddress(QString host);
    void setRegisterDelay(QString host);
    void processRegisterAgentResult(QString host, int result);
    void processFetchAgentListResult(QString host, int errorCode);
    void setNotificationInterval();
    void setIntervalExpire();
    void setIntervalGetAgentList();

private:
    struct Command;
    static const Command COMMANDS[];

    QString execGetAgentList(const QString &message);
    QString execSearchAgent(const QString &message);
    QString execIntervalNotify(const QString &message);
    QString execRegisterDelay(const QString &message);
    QString execIntervalExpire(const QString &message);
    QString execIntervalGetAgentList(const QString &message);
    QString execSetCommunicationLevel(const QString &message);
    QString execGetCommunicationLevel(const QString &message);

    void finishSearch(const QString &caller, RemoteAgentError result, const AgentRecord &record);
    void applyLevel(RemoteAgentCommunicationLevel level);
    void setRetard(int delayMs, const QString &command, const char *logFormat);
    static bool quotedArgument(const QString &message, const QString &name, QString *argument);

    Connector *m_connector;
    RemoteAgentParams &m_params;
    SaveRollback m_levelRollback{"the communication level"};
    AgentTCPServer *m_tcpServer = nullptr;
    AgentUDPServer *m_udpServer = nullptr;
    SelfAgentRecordBuilder *m_builder = nullptr;
    AgentTCPClient *m_tcpClient = nullptr;
    AgentUDPClient *m_udpClient = nullptr;
    QThread m_tcpServerThread;
    QThread m_udpServerThread;
    QThread m_tcpClientThread;
    AgentState m_agentState;
    AgentRecordSet *m_agentList = nullptr;
    Address m_ownAddress;
    QString m_browseMasterAddress;
    RegisterDelayGenerator m_registerDelay;
    QList<AgentRecord> m_fetchedList;
    bool m_fetchPending = false;
    // The searches run in the pool with a client of their own (it emits
    // nothing); the callers whose search is in flight.
    AgentTCPClient *m_searchClient = nullptr;
    QThreadPool m_searchPool;
    QSet<QString> m_searching;
    // Who a search belongs to: the local user named at the end of the
    // caller's connection key ("_u" uid), else the caller itself.
    static QString searcherOf(const QString &caller);
};
