#include "Sentrel.h"

#include "AccountsFileWatch.h"
#include "AddressBuilder.h"
#include "AgentName.h"
#include "BSDSignalHandler.h"
#include "CommonDirUtils.h"
#include "ComponentLog.h"
#include "CryptCodec.h"
#include "EventLogComponent.h"
#include "HelperRunFile.h"
#include "IniFile.h"
#include "IniFileWriter.h"
#include "LocalConnection.h"
#include "LocalIpcNames.h"
#include "LogDBWriter.h"
#include "LoginController.h"
#include "MessageGrammar.h"
#include "OSController.h"
#include "OutputLogController.h"
#include "RemoteAgent.h"
#include "RetarderController.h"
#include "SchedulerComponent.h"
#include "ScriptExecution.h"
#include "ScriptSettingFileAccess.h"
#include "SettingsImportSwap.h"
#include "SharedConstants.h"
#include "ShutdownController.h"
#include "ShutdownStateMachine.h"
#include "SingleOperationLocalClient.h"
#include "SingleOperationLocalServer.h"
#include "SocketServerAdpter.h"
#include "SocketServerOperation.h"
#include "StartupCleaner.h"
#include "TimerController.h"
#include "TrayIconController.h"
#include "UIServer.h"
#include "UPSController.h"
#include "UserAccessSetting.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <vector>

dispatch_table_elem *Sentrel::getDispatchTable()
{
    // Built on first use, so the format constants exist before it points
    // at them. Both formats match a prefix of the message.
    static dispatch_table_elem table[] = {
        {CMD_TRUNCATE_LOG.c_str(), &Sentrel::cmdTruncateLog},
        {CMD_NOTIFY_SCRIPT_FINISHED.c_str(), &Sentrel::cmdNotifyScriptFinished},
        {nullptr, nullptr},
    };
    return table;
}

int Sentrel::cmdTruncateLog(message_header *, parameter *, void *context)
{
    return static_cast<Sentrel *>(context)->execTruncateLog();
}

int Sentrel::cmdNotifyScriptFinished(message_header *, parameter *, void *context)
{
    return static_cast<Sentrel *>(context)->execNotifyScriptFinished();
}

Sentrel::Sentrel(int &argc, char **argv)
    : QCoreApplication(argc, argv), localServerName(QString::fromLatin1(SENTREL_LOCAL_SERVER))
{
    stopClient = new SingleOperationLocalClient(this);
    stopServer = new SingleOperationLocalServer(this);
    stopServer->setThreadName(QStringLiteral("StopRequests"));
    ownAddress = convToAddr(ADDR_KEY_SENTREL);
    bus.connect(ownAddress, this);
}

Sentrel::~Sentrel()
{
    // A disk that takes no log entry holds the stop for a bounded time only.
    if (logWriter)
        logWriter->limitStop(LogDBWriter::STOP_BOUND_MS);
    delete signalHandler;
    signalHandler = nullptr;
    // The console servers stop first, so no request reaches a component
    // that is already gone.
    delete consoleServerAdapter;
    consoleServerAdapter = nullptr;
    delete agentSearchServerAdapter;
    agentSearchServerAdapter = nullptr;
    delete consoleServerOperation;
    consoleServerOperation = nullptr;
    delete agentSearchServerOperation;
    agentSearchServerOperation = nullptr;
    delete uiServer;
    uiServer = nullptr;
    delete loginController;
    loginController = nullptr;
    // These save their settings, delete their timer actions or stop their
    // threads on the way out, so they go while the bus services are still
    // there.
    // Releases a script still running (its terminal is closed).
    delete scriptExecution;
    scriptExecution = nullptr;
    if (retarderController)
        retarderController->setAfterDelivery({});
    delete schedulerComponent;
    schedulerComponent = nullptr;
    delete outputLogController;
    outputLogController = nullptr;
    delete shutdownController;
    shutdownController = nullptr;
    delete upsController;
    upsController = nullptr;
    delete retarderController;
    retarderController = nullptr;
    delete trayIconController;
    trayIconController = nullptr;
    delete stopClient;
    stopClient = nullptr;
    delete stopServer;
    stopServer = nullptr;
    // Waits for its network threads to end.
    delete remoteAgent;
    remoteAgent = nullptr;
    delete osController;
    osController = nullptr;
    delete eventLogComponent;
    eventLogComponent = nullptr;
    delete timerController;
    timerController = nullptr;
    delete componentLog;
    componentLog = nullptr;
    delete accountsWatch;
    accountsWatch = nullptr;
    // The entries the components logged on the way out are written too.
    delete logWriter;
    logWriter = nullptr;
    // Last: the components' own saves on the way out are written too.
    delete settingsWriter;
    settingsWriter = nullptr;
    qInfo("Sentrel destructor finished.");
    bus.disconnect(ownAddress, this);
}

void Sentrel::init()
{
    // Every local socket and named pipe of the system lives here.
    QString socketDir = MAC_TEMPORARY();
    socketDir.chop(1);
    CommonDirUtils::instance()->createDir(socketDir.toStdString());
    CommonDirUtils::instance()->keepKnownDirs();

    includeImportFile();
    // A killed agent's helpers and half-made outputs go before any job can
    // start; an agent still running on this data root keeps its own.
    if (HelperRunFile::instance().takeOver() == HelperRunFile::Start::Alone)
        StartupCleaner(StartupCleaner::agentPlaces()).clean();
    // From here on settings saves reach the disk on the writer's thread.
    settingsWriter = new IniFileWriter;
    settingsWriter->install();
    // And log entries reach their day files on a thread of their own.
    logWriter = new LogDBWriter;
    logWriter->install();
    // The console accounts' file is read off the main thread when it changed.
    const std::string iniDir = CommonDirUtils::instance()->getIniDir();
    accountsWatch = new AccountsFileWatch(
        iniDir, {USER_ACCESS_SETTING_FILE_NAME, ADMIN_INITIAL_PASSWORD_FILE_NAME},
        [path = CommonDirUtils::instance()->concatPath(iniDir, USER_ACCESS_SETTING_FILE_NAME)] {
            return UserAccessSetting::readFile(path);
        });
    accountsWatch->install();
    // The deployment's key for script credentials, read before any component
    // can use the codec (after the import, which may have brought a new one).
    CryptCodec::loadKeySetting();
    signalHandler = new BSDSignalHandler(this);
    setSingleLocalSocket();

    // The order matters: later constructors may already call the earlier
    // components, and ComponentLog, made last, may take over any address.
    retarderController = new RetarderController(&bus);
    timerController = new TimerController(&bus);
    eventLogComponent = new EventLogComponent(&bus);
    trayIconController = new TrayIconController(&bus);
    upsController = new UPSController(&bus);
    osController = new OSController(&bus);
    shutdownController = new ShutdownController(&bus);
    // The sequence keeps its stop orders; the UPS controller asks it at a reopen.
    upsController->shareStopOrder(shutdownController->stateMachine()->stopOrders());
    schedulerComponent = new SchedulerComponent(&bus);
    // The scheduler compares the wall clock with the monotonic one whenever
    // a delayed delivery runs anyway, so it needs no timer of its own for it.
    retarderController->setAfterDelivery([this] { schedulerComponent->lookAtClock(); });
    scriptExecution = new ScriptExecution(&bus);
    outputLogController = new OutputLogController(
        &bus, [this](const QString &language) { setTranslator(language); }, nullptr,
        OutputLogTimings::fromSettings());
    consoleServerOperation = new SocketServerOperation;
    agentSearchServerOperation = new SocketServerOperation;
    consoleServerAdapter = new SocketServerAdpter(consoleServerOperation);
    agentSearchServerAdapter = new SocketServerAdpter(agentSearchServerOperation);
    loginController = new LoginController(&bus);
    uiServer = new UIServer(consoleServerAdapter, agentSearchServerAdapter, &bus);
    remoteAgent = new RemoteAgent(&bus);
    componentLog = new ComponentLog(&bus);

    // Every script file is read once before the watch starts, so that the
    // events and the shutdown sequence find them in memory.
    ScriptSettingFileAccess::readPrioritySortedListOrNone();
    sendEventLog(1003, "");
    componentLog->Truncate();
    upsController->Truncate();
    registPeriodicProc();
}

void Sentrel::includeImportFile()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QString live =
        QString::fromStdString(dirs->getCustomIniDirPath(CommonDirUtils::DIR_NAME_INIT));
    const QString import = QString::fromStdString(dirs->getCustomIniDirPath("INI_IMPORT"));
    // Saves cut short by a kill leave their temporary files behind.
    const int stale = IniFile::removeStaleTemporaries(live.toStdString());
    if (stale > 0)
        qWarning().noquote() << "Removed" << stale
                             << "temporary settings files of unfinished saves";
    if (!swapInSettingsImport(import, live,
                              QString::fromStdString(dirs->getCustomIniDirPath("INI_BK"))) &&
        QFileInfo(import).isDir())
        qWarning().noquote() << "Settings import not applied; it stays pending in" << import;
}

void Sentrel::setSingleLocalSocket()
{
    if (!stopServer->openServer(localServerName))
        return;
    stopServerOpen = true;
    connect(stopServer, &SingleOperationLocalServer::requestData, this, &Sentrel::slotReceiveData);
    connect(this, &Sentrel::responseData, stopServer, &SingleOperationLocalServer::svrResponseData);
    connect(stopServer, &SingleOperationLocalServer::socketStop, this, &Sentrel::singleSocketStop);
    connect(stopServer, &SingleOperationLocalServer::socketFinished, this,
            &Sentrel::singleSocketFinished);
}

void Sentrel::sendMessage()
{
    const QString commandLine = arguments().join(QString::fromLatin1(ARG_CMD_SPLIT_KEY));
    stopClient->senderMessageForWait(localServerName, QVariant(commandLine), QVariantList(),
                                     nullptr, nullptr, STOP_REQUEST_TIMEOUT_MS);
}

void Sentrel::slotReceiveData(const QString &key, const QVariant &data, const QVariantList &)
{
    // The requester is answered before anything else happens.
    emit responseData(key, QVariant(QString::fromStdString(STR_RESPONCE_ACK)), QVariantList());
    interruptArgumentProc(data.toString());
}

void Sentrel::handleSigTerm()
{
    qInfo("Receive SIGTERM. Try to exit..");
    interruptArgumentProc(QString::fromLatin1(SENTREL_ARG_STOP));
}

void Sentrel::interruptArgumentProc(QString commandLine)
{
    const QStringList parts = commandLine.split(QString::fromLatin1(ARG_CMD_SPLIT_KEY));
    if (!parts.contains(QString::fromLatin1(SENTREL_ARG_STOP)))
        return;
    sendEventLog(1004, "");
    stopRequested = true;
    // The script component reports when the stop-time scripts are done;
    // without one on the bus nobody would, and the stop would hang.
    if (!LocalConnection::isRegistered(convToAddr(ADDR_KEY_SCRIPT_EXECUTION_CTRL)))
        scriptFinished = true;
    if (stopServerOpen && !stopChannelDown) {
        stopServer->closeServer();
    } else {
        // No stop channel: nothing will report its close, so it counts as
        // closed now and the stop is not held up for ever.
        socketFinished = true;
        doQuite();
    }
}

void Sentrel::singleSocketStop()
{
    // The stop channel could not listen (another agent has the name, or the
    // socket failed); the agent runs on without it.
    stopChannelDown = true;
    if (stopRequested) {
        socketFinished = true;
        doQuite();
    }
}

void Sentrel::singleSocketFinished()
{
    socketFinished = true;
    doQuite();
}

void Sentrel::doQuite()
{
    QMutexLocker locker(&quitLock);
    // Stops the UPS threads; harmless to repeat, so every quit condition calls it.
    if (upsController)
        upsController->Term();
    if (socketFinished && scriptFinished)
        QTimer::singleShot(QUIT_DELAY_MS, this, &QCoreApplication::quit);
}

CommunicationData Sentrel::receive(CommunicationData message)
{
    qDebug().noquote() << "Sentrel::received :" << QString::fromStdString(message.getMessage());
    reply = CommunicationData();
    Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    return reply;
}

int Sentrel::execTruncateLog()
{
    if (componentLog)
        componentLog->Truncate();
    if (upsController)
        upsController->Truncate();
    registPeriodicProc();
    reply = CommunicationData("RES_TRUNCATE_LOG{0}");
    return 0;
}

int Sentrel::execNotifyScriptFinished()
{
    scriptFinished = true;
    doQuite();
    reply = CommunicationData("RES_CMD_NOTIFY_SCRIPT_FINISHED{0}");
    return 0;
}

std::string Sentrel::sendEventLog(int id, std::string text)
{
    const std::string inner = "EVENTLOG(" + std::to_string(id) + ", \\\"" + text + "\\\")";
    const std::string outer = "SET_RETARD(" + ADDR_KEY_EVENT_LOG + ",0,\"" + inner + "\")";
    CommunicationData reply;
    if (bus.call(ownAddress, convToAddr(ADDR_KEY_RETARDER_CTRL), CommunicationData(outer), &reply) <
        0)
        return "Error";
    return reply.getMessage();
}

void Sentrel::registPeriodicProc()
{
    const std::string command = "SET_RETARD(" + ownAddress.toString() + "," +
                                std::to_string(TRUNCATE_INTERVAL_MS) + ",\"" + CMD_TRUNCATE_LOG +
                                "\")";
    CommunicationData reply;
    if (bus.call(ownAddress, convToAddr(ADDR_KEY_RETARDER_CTRL), CommunicationData(command),
                 &reply) != 0)
        qInfo().noquote() << "Sentrel::registPeriodicProc :"
                          << QString::fromStdString(reply.getMessage());
}

void Sentrel::setSentrelTranslator(ImportTranslation *translator)
{
    translators.setTranslator(TranslatorSet::OwnCatalogue, translator);
}

void Sentrel::setQtTranslator(ImportTranslation *translator)
{
    translators.setTranslator(TranslatorSet::QtCatalogue, translator);
}

void Sentrel::setMyappTranslator(ImportTranslation *translator)
{
    translators.setTranslator(TranslatorSet::LogResourceCatalogue, translator);
}

void Sentrel::setTranslator(QString language)
{
    translators.switchLanguage(language);
}

std::string Sentrel::getAgentName()
{
    // One source for the name the events and the agent records carry.
    return localAgentName();
}

std::string Sentrel::getAgentNameOnly()
{
    return getAgentName();
}

std::string Sentrel::convToStrLength(QString text, int limit)
{
    return ::convToStrLength(text.toUtf8().toStdString(), limit);
}

Address Sentrel::convToAddr(std::string name)
{
    AddressBuilder builder;
    builder.setInstanceName(std::move(name));
    return builder.createAddress();
}
