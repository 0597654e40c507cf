#pragma once

#include "Address.h"
#include "BSDSignalCallBack.h"
#include "Communication.h"
#include "Receivable.h"
#include "TranslatorSet.h"

#include <QCoreApplication>
#include <QMutex>
#include <QVariant>
#include <QVariantList>

#include <string>

class BSDSignalHandler;
class ComponentLog;
class EventLogComponent;
class ImportTranslation;
class IniFileWriter;
class LogDBWriter;
class AccountsFileWatch;
class LoginController;
class OSController;
class OutputLogController;
class ShutdownController;
class SchedulerComponent;
class ScriptExecution;
class RemoteAgent;
class RetarderController;
class SingleOperationLocalClient;
class SingleOperationLocalServer;
class SocketServerAdpter;
class SocketServerOperation;
class TimerController;
class TrayIconController;
class UIServer;
class UPSController;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The agent service. Owns the component bus, creates the components in a
// fixed order, is itself the bus component "Sentrel", and governs the
// agent's life: start-up, the daily log truncation and the orderly stop
// ("--stop" from a second invocation, or SIGTERM), which records event 1004
// and quits once the stop channel has closed and the stop-time scripts have
// finished.
class Sentrel : public QCoreApplication, public Receivable, public BSDSignalCallBack
{
    Q_OBJECT

public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getDispatchTable();
    static constexpr const char *SENTREL_ARG_STOP = "--stop";
    static constexpr const char *SENTREL_ARG_START = "--start";
    static constexpr const char *ARG_CMD_SPLIT_KEY = ",";
    static constexpr const char *SENTREL_LOCAL_SERVER = "SENTREL_LOCAL_SERVER";
    static constexpr long long TRUNCATE_INTERVAL_MS = 86400000;
    static constexpr int STOP_REQUEST_TIMEOUT_MS = 600000;
    static constexpr int QUIT_DELAY_MS = 500;

    Sentrel(int &argc, char **argv);
    ~Sentrel() override;

    void init();
    // The "--stop" invocation: hands the command line to the running agent.
    void sendMessage();

    CommunicationData receive(CommunicationData message) override;
    void handleSigTerm() override;

    void setSentrelTranslator(ImportTranslation *translator);
    void setQtTranslator(ImportTranslation *translator);
    void setMyappTranslator(ImportTranslation *translator);
    // Reloads the three catalogues for a console's locale name.
    void setTranslator(QString language);

    static std::string getAgentName();
    static std::string getAgentNameOnly();
    // The longest prefix of text whose UTF-8 form has at most limit bytes.
    static std::string convToStrLength(QString text, int limit);
    static Address convToAddr(std::string name);

signals:
    void responseData(const QString &key, QVariant data, QVariantList list);

public slots:
    void slotReceiveData(const QString &key, const QVariant &data, const QVariantList &list);
    void singleSocketStop();
    void singleSocketFinished();

private:
    void interruptArgumentProc(QString commandLine);
    void doQuite();
    std::string sendEventLog(int id, std::string text);
    void registPeriodicProc();
    void includeImportFile();
    void setSingleLocalSocket();
    static int cmdTruncateLog(message_header *, parameter *, void *context);
    static int cmdNotifyScriptFinished(message_header *, parameter *, void *context);
    int execTruncateLog();
    int execNotifyScriptFinished();

    Communication bus;
    Address ownAddress;
    RetarderController *retarderController = nullptr;
    TimerController *timerController = nullptr;
    EventLogComponent *eventLogComponent = nullptr;
    TrayIconController *trayIconController = nullptr;
    UPSController *upsController = nullptr;
    OSController *osController = nullptr;
    ShutdownController *shutdownController = nullptr;
    SchedulerComponent *schedulerComponent = nullptr;
    ScriptExecution *scriptExecution = nullptr;
    OutputLogController *outputLogController = nullptr;
    SocketServerOperation *consoleServerOperation = nullptr;
    SocketServerOperation *agentSearchServerOperation = nullptr;
    SocketServerAdpter *consoleServerAdapter = nullptr;
    SocketServerAdpter *agentSearchServerAdapter = nullptr;
    LoginController *loginController = nullptr;
    UIServer *uiServer = nullptr;
    RemoteAgent *remoteAgent = nullptr;
    ComponentLog *componentLog = nullptr;
    IniFileWriter *settingsWriter = nullptr;
    LogDBWriter *logWriter = nullptr;
    AccountsFileWatch *accountsWatch = nullptr;

    QString localServerName;
    SingleOperationLocalClient *stopClient = nullptr;
    SingleOperationLocalServer *stopServer = nullptr;
    bool stopServerOpen = false;
    bool stopChannelDown = false;
    bool stopRequested = false;
    CommunicationData reply;
    QMutex quitLock;
    bool socketFinished = false;
    bool scriptFinished = false;
    BSDSignalHandler *signalHandler = nullptr;
    TranslatorSet translators{QStringLiteral("Sentrel_")};
};
