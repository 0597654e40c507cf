/*
 * Runs the daemon between the agent, reached over local sockets, and the tray icon, reached over a
 * pair of named pipes. Agent notices come in through acceptData, are turned into records and leave
 * as pipe messages; tray requests come in through RecvCustom and RecvData and are posted to two
 * queues, so that a slow agent or launchctl does not block the receiver. Pipe writes go through
 * writeCustom and writeRecord, which share a lock and refuse everything after the stop notice.
 * init must succeed before start, since it creates the queues.
 */
#include "TrayIconApplication.h"

#include "BSDSignalHandler.h"
#include "OSShutdownState.h"
#include "TrayConstants.h"
#include "TrayIconLocalSocketClient.h"
#include "TrayIconLocalSocketServer.h"
#include "TrayPipeAccess.h"
#include "TrayRequestQueue.h"

#include <cstring>

namespace {

const QString kAck = QStringLiteral("ACK");

// Text that is empty or not a number gives 0, so "12" gives 12 and "" gives 0. Callers for which 0
// has a meaning of its own pass ok to tell the two apart.
int decimal(const QString &text, bool *ok = nullptr)
{
    return text.toInt(ok, 10);
}

// A missing key gives an empty string, which decimal then reads as not a number.
QString text(const QVariantMap &map, const QString &key)
{
    return map.value(key).toString();
}

} // namespace

// Commands listed here are answered with a plain ACK before their handler runs. A command that
// needs a result in its answer does not belong in the table.
const TrayIconApplication::NoticeEntry TrayIconApplication::kNotices[] = {
    {"NOTIFY_UPS_REMAIN_INFO", &TrayIconApplication::onRemainInfo},
    {"NOTIFY_SHUTDOWN_PRE_EVENT", &TrayIconApplication::onShutdownPreEvent},
    {"NOTIFY_SHUTDOWN_EVENT", &TrayIconApplication::onShutdownEvent},
    {"NOTIFY_SCHEDULE_SHUTDOWN_WARNING", &TrayIconApplication::onScheduleWarning},
    {"DISTRIBUTE_EVENT", &TrayIconApplication::onDistributeEvent},
    {"NOTIFY_UPS_STATUS_FOR_TRAYICON", &TrayIconApplication::onUpsStatus},
};

TrayIconApplication::TrayIconApplication(int &argc, char **argv)
    : QCoreApplication(argc, argv), localServer(new TrayIconLocalSocketServer(this)),
      localClient(new TrayIconLocalSocketClient(this)), ownServerName(TRAYLET_CLIENT_LOCAL_SERVER)
{
}

TrayIconApplication::~TrayIconApplication()
{
    qInfo("Traykeeper destructor..");
    // Returns once a running check has ended, so no check is under way while the rest is taken
    // down.
    sentrelCtrl.stopMonitaring();
    delete signalHandler;
    signalHandler = nullptr;
    // No new requests from the tray icon, then let the running ones end.
    fifo.Stop();
    // A job command still running then is ended: its launchctl is stopped.
    if (reportQueue)
        reportQueue->stop(kQueueStopWaitMs, [this] { sentrelCtrl.cancelJobCommands(); });
    // No cancel action is needed here: a countdown request gives the agent only the time it has
    // left, so it ends by itself.
    if (countdownQueue)
        countdownQueue->stop(kQueueStopWaitMs);
    if (localServer) {
        localServer->closeServer();
        // Now rather than deferred: its worker thread is ended while the
        // application still stands.
        delete localServer;
        localServer = nullptr;
    }
    delete localClient;
    localClient = nullptr;
    // Comes after the queues were stopped, because a report still running in them writes to the
    // pipe.
    fifo.Term();
    // Set only at the end of init, so a second instance that found the server name taken does not
    // unload the job of the first. The detached form is used because cancelJobCommands may have
    // been called above, after which the ordinary unload is refused.
    if (initialised) {
        qInfo("Stopping Sentrel..");
        if (!sentrelCtrl.unloadService(true))
            qWarning("Failed to stop Sentrel.");
    }
    qInfo("Traykeeper destructor done.");
}

// Used by a process that hands its command line to the daemon already running: the arguments are
// joined into one string, or replaced as a whole by the internal stop command if the stop argument
// is among them.
bool TrayIconApplication::sendMessage()
{
    QString message = arguments().join(QString::fromLatin1(ARG_CMD_SPLIT_KEY));
    if (isStopMessage())
        message = INTERNAL_CMD_APP_STOP;
    return localClient->senderMessage(ownServerName, QVariant(message), QVariantList(), nullptr,
                                      nullptr, kOwnServerTimeoutMs);
}

bool TrayIconApplication::isStopMessage()
{
    return arguments().contains(EXTERNAL_CMD_STOP);
}

bool TrayIconApplication::init()
{
    // Loaded before anything else, as the tray group, process name, job label and time limits
    // below are read from it.
    settings.load();
    signalHandler = new BSDSignalHandler(this);
    // The name first: a second daemon must not remake the first one's pipes.
    if (!setSingleLocalSocket())
        return false;

    reportQueue = std::make_unique<TrayRequestQueue>(QStringLiteral("tray reports"));
    countdownQueue = std::make_unique<TrayRequestQueue>(QStringLiteral("tray countdown"));
    pipeAccess = std::make_unique<TrayPipeAccess>(settings.trayGroup());
    const std::string in = TRAYKEEPER_PIPE_IN().toStdString();
    const std::string out = TRAYKEEPER_PIPE_OUT().toStdString();
    // Without the pipes the daemon still runs; its messages are dropped.
    const bool made = fifo.Init(in, out, true, TrayPipeAccess::kOwnerOnlyMode);
    // The pipes are made for the owner only, and their access for the tray is applied before the
    // link starts.
    if (made)
        pipeAccess->apply(in, out);
    // Start is tried only after a successful Init; a failure of either ends up in the same
    // warning.
    if (!made || !fifo.Start(this)) {
        const Fifo::NamedFifo::Failure failure = fifo.lastFailure();
        qWarning("Traykeeper: the tray pipe %s could not be opened: %s", failure.path.c_str(),
                 std::strerror(failure.error));
    }

    // These must be set before start(), because startMonitaring copies the process name and the
    // wait into the monitor.
    sentrelCtrl.setProcessName(settings.agentProcessName());
    // A refused label does not fail init: the daemon runs on, but each job command returns false.
    sentrelCtrl.setJobLabel(settings.jobLabel());
    sentrelCtrl.setCommandWaitMs(settings.jobCommandTimeoutMs());
    connect(&sentrelCtrl, &SentrelCtrl::notifyServiceStatus, this,
            &TrayIconApplication::changeServiceStatus);
    initialised = true;
    return true;
}

bool TrayIconApplication::setSingleLocalSocket()
{
    // Failing to open the name is what makes init give up, before any pipe or queue exists. The
    // signals are connected only once the name is held.
    if (!localServer->openServer(ownServerName))
        return false;
    connect(localServer, &TrayIconLocalSocketServer::requestStop, this,
            &TrayIconApplication::acceptStop);
    connect(localServer, &TrayIconLocalSocketServer::requestData, this,
            &TrayIconApplication::acceptData);
    connect(this, &TrayIconApplication::responseData, localServer,
            &TrayIconLocalSocketServer::slotResponseData);
    connect(localServer, &TrayIconLocalSocketServer::socketFinished, this,
            &TrayIconApplication::singleSocketFinished);
    return true;
}

// The result says only that the load was queued, not that launchctl succeeded. The status report
// is posted without regard to it.
bool TrayIconApplication::start()
{
    // Off the main thread, so an agent that does not answer does not hold up
    // the notices and the stop request.
    sentrelCtrl.startMonitaring();
    // The job too: a launchctl that hangs must not keep the daemon from
    // its stop request.
    const bool loading = reportQueue->post([this] { sentrelCtrl.loadService(); }, kJobRequest);
    reportQueue->post([this] { getAgentStatus(); }, kStatusRequest);
    return loading;
}

// Sends the stop command to the daemon's own server, so a signal takes the same path as a stop
// from another process. If the request comes back while senderMessage still waits, acceptStop only
// notes it and is called again below. If it was delivered but has not come back yet, the later
// requestStop signal does the work.
void TrayIconApplication::handleSigTerm()
{
    qInfo("Receive SIGTERM. Try to exit..");
    bool delivered = false;
    if (localClient) {
        inSelfRequest = true;
        delivered =
            localClient->senderMessage(ownServerName, QVariant(INTERNAL_CMD_APP_STOP),
                                       QVariantList(), nullptr, nullptr, kOwnServerTimeoutMs);
        inSelfRequest = false;
    }
    // Without its own server the daemon still stops.
    if (!delivered || quitAfterSelfRequest)
        acceptStop();
}

void TrayIconApplication::acceptStop()
{
    if (inSelfRequest) {
        // Quitting now would end the event loop that the self-request is
        // still waiting in; it quits once that has returned.
        quitAfterSelfRequest = true;
        return;
    }
    // The exchange lets the first caller through and turns back later ones, so the stop notice and
    // the quit happen once even when a signal and a socket request coincide.
    if (stopping.exchange(true))
        return;
    // Monitoring ends before the notice is written, as the tray should hear nothing more of the
    // agent after it.
    sentrelCtrl.stopMonitaring();
    stub_acceptStop();
    qInfo("[Daemon] TrayIconApplication quit..");
    QCoreApplication::quit();
}

void TrayIconApplication::acceptData(const QString &clientSocketKey, QVariant cmd, QVariantList)
{
    // Anything but a map becomes an empty map, whose empty command matches nothing below and gets
    // no answer.
    const QVariantMap map = cmd.type() == QVariant::Map ? cmd.toMap() : QVariantMap();
    const QString command = text(map, KEY_COMMAND);
    qInfo("[Daemon] acceptData=%s", qPrintable(command));
    for (const NoticeEntry &entry : kNotices) {
        if (command == QLatin1String(entry.command)) {
            // The agent waits for this answer; it does not wait for the tray.
            emit responseData(clientSocketKey, QVariant(kAck), QVariantList());
            (this->*entry.handler)(command, map);
            return;
        }
    }
    // Kept out of the table because its answer carries the outcome, so it can be sent only after
    // the shutdown was tried.
    if (command == QLatin1String("REQUEST_SHUTDOWN_OS_FOR_TRAYICON"))
        answerShutdownRequest(clientSocketKey, map);
    // Anything else is left unanswered.
}

// The braces fill the record by position, so their order must follow the fields of the struct. The
// result field stays empty in a notice; the other handlers work the same way.
void TrayIconApplication::onRemainInfo(const QString &command, const QVariantMap &map)
{
    updateShutdownCountInfo(
        {true, command, QString(), text(map, KEY_UPS_BATTERY), text(map, KEY_UPS_REMTIME)});
}

void TrayIconApplication::onShutdownPreEvent(const QString &command, const QVariantMap &map)
{
    // The second empty string is preCount, which only the reply to a status request fills in.
    updateShutdownCount({true, command, QString(), text(map, KEY_SHUT_PRE_EVENT), QString(),
                         text(map, KEY_SHUT_COUNT), text(map, KEY_SHUT_TYPE)});
}

void TrayIconApplication::onShutdownEvent(const QString &command, const QVariantMap &map)
{
    updateShutdown({true, command, QString(), text(map, KEY_SHUT_EVENT)});
}

void TrayIconApplication::onScheduleWarning(const QString &command, const QVariantMap &map)
{
    updateSchedule({true, command, QString(), text(map, KEY_WARN_COUNT)});
}

void TrayIconApplication::onDistributeEvent(const QString &command, const QVariantMap &map)
{
    updateEvent({true, command, QString(), text(map, KEY_EVENT_ID), text(map, KEY_EVENT_LOG)});
}

void TrayIconApplication::onUpsStatus(const QString &command, const QVariantMap &map)
{
    notifyUPSStatus({true, command, QString(), text(map, KEY_UPS_STAT)});
}

void TrayIconApplication::answerShutdownRequest(const QString &clientSocketKey,
                                                const QVariantMap &map)
{
    // Only a stated kind shuts the machine down: a request without one, or
    // with one that is not a number, is refused.
    bool ok = false;
    const int type = decimal(text(map, KEY_SHUT_PARAM), &ok);
    // KEY_RESULT is reduced to 0 or -1, while KEY_SHUT_RESULT keeps the exact code. If the
    // authorisation fails, for instance, execShutdown returns -2 and the answer holds -1 and -2.
    const int shutdownResult = ok ? execShutdown(type) : -1;
    const QVariantMap answer{
        {KEY_COMMAND, QStringLiteral("RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON")},
        {KEY_RESULT, shutdownResult == 0 ? 0 : -1},
        {KEY_SHUT_RESULT, shutdownResult},
    };
    emit responseData(clientSocketKey, QVariant(answer), QVariantList());
}

// Values that are not numbers are passed on as 0.
void TrayIconApplication::updateShutdownCountInfo(ups_remain_info info)
{
    stub_updateShutdownCountInfo(decimal(info.battery), decimal(info.remainingTime));
}

void TrayIconApplication::updateShutdownCount(shutdown_pre_event_info info)
{
    // A missing or non-numeric value reads as 0 and so takes the cancel branch. Numbers other than
    // 0, 1 and 2 send nothing.
    switch (decimal(info.preEvent)) {
    case 1:
        stub_updateShutdownCount_shutdownPreEventStart(decimal(info.type), decimal(info.count));
        break;
    case 0:
    case 2:
        stub_updateShutdownCount_shutdownPreEventCancel();
        break;
    default:
        break;
    }
}

void TrayIconApplication::updateShutdown(shutdown_event_info info)
{
    // Here 0 has no branch, so missing or non-numeric text sends nothing to the tray.
    switch (decimal(info.event)) {
    case 1:
        stub_setShutdownStart();
        break;
    case 2:
        stub_setShutdownComplete();
        break;
    default:
        break;
    }
}

void TrayIconApplication::updateSchedule(schedule_warn_info info)
{
    stub_updateSchedule(decimal(info.warnCount));
}

void TrayIconApplication::updateEvent(distribute_event_info info)
{
    stub_updateEvent(info);
}

void TrayIconApplication::notifyUPSStatus(ups_notify_status_info info)
{
    if (!info.valid)
        return;
    bool ok = false;
    const int state = decimal(info.upsStatus, &ok);
    qInfo("[Daemon] notifyUPSStatus param : info.upsStatus=%s toInt-isOK=%d",
          qPrintable(info.upsStatus), ok ? 1 : 0);
    // Without this check, unreadable text would be reported to the tray as state 0.
    if (ok)
        stub_updateUPSStatus(state);
}

// Returns 0 on success, -1 for the unsupported type, -2 when the authorisation is not obtained and
// -3 when the shutdown call fails. Types other than 1 are all handled alike.
int TrayIconApplication::execShutdown(trayIconShutdownType type)
{
    if (type == 1)
        return -1;
    OSShutdownState state;
    if (!state.setShutdownAuth())
        return -2;
    return state.execShutdown(false) ? 0 : -3;
}

// Blocks the calling thread for the exchange and leaves *reply untouched on failure. An answer
// that is not a map still counts as a reply but gives an empty map, so callers must check the
// fields they use.
bool TrayIconApplication::askAgent(const QVariantMap &request, int timeoutMs, QVariantMap *reply)
{
    // A client of its own per request: requests run on several threads.
    TrayIconLocalSocketClient client;
    QVariant answer;
    if (!client.senderMessage(TRAYLET_SERVER_LOCAL_SERVER, QVariant(request), QVariantList(),
                              &answer, nullptr, timeoutMs))
        return false;
    *reply = answer.toMap();
    return true;
}

// Without a reply the record comes back with valid false and empty texts. With one, valid says
// only that it arrived, not that the agent reported success.
ups_status_info TrayIconApplication::getUpsEvent()
{
    ups_status_info info;
    QVariantMap reply;
    if (!askAgent({{KEY_COMMAND, QStringLiteral("GET_UPS_EVENT")}}, settings.agentReplyTimeoutMs(),
                  &reply))
        return info;
    info.valid = true;
    info.command = text(reply, KEY_COMMAND);
    info.result = text(reply, KEY_RESULT);
    info.upsEvent = text(reply, KEY_UPS_EVENT);
    info.upsStatus = text(reply, KEY_UPS_STAT);
    return info;
}

// Fills the same record as the pre-event notice, but with preCount and without type, which stays
// empty here.
shutdown_pre_event_info TrayIconApplication::getShutdownCountStatus()
{
    shutdown_pre_event_info info;
    QVariantMap reply;
    if (!askAgent({{KEY_COMMAND, QStringLiteral("GET_SHUTDOWN_COUNT_STATUS")}},
                  settings.agentReplyTimeoutMs(), &reply))
        return info;
    info.valid = true;
    info.command = text(reply, KEY_COMMAND);
    info.result = text(reply, KEY_RESULT);
    info.preEvent = text(reply, KEY_SHUT_PRE_EVENT);
    info.preCount = text(reply, KEY_SHUT_PRE_COUNT);
    info.count = text(reply, KEY_SHUT_COUNT);
    return info;
}

// The wanted state travels as decimal text under the pre-count key. The caller chooses the time
// limit, because part of it may have been used up in the queue.
shutdown_count_change_info TrayIconApplication::setShutdownCountStatus(shutdownWait wait,
                                                                       int timeoutMs)
{
    shutdown_count_change_info info;
    QVariantMap reply;
    if (!askAgent({{KEY_COMMAND, QStringLiteral("SET_SHUTDOWN_COUNT_STATUS")},
                   {KEY_SHUT_PRE_COUNT, QString::number(wait)}},
                  timeoutMs, &reply))
        return info;
    info.valid = true;
    info.command = text(reply, KEY_COMMAND);
    info.result = text(reply, KEY_RESULT);
    return info;
}

// Runs on the report queue and brings the tray up to date in three steps: countdown, service
// state, UPS state. Each step stands alone, so an agent that does not answer costs only its own
// two messages.
void TrayIconApplication::getAgentStatus()
{
    const shutdown_pre_event_info countdown = getShutdownCountStatus();
    bool ok = false;
    const int preEvent = decimal(countdown.preEvent, &ok);
    if (countdown.valid && ok) {
        if (preEvent == 1) {
            stub_getAgentStatus_shutdownPreEvtStart();
        } else {
            // Reached when no pre-event is busy. With preEvent "0", preCount "2" and count "30"
            // the tray is sent a pause at 30; with preCount "1" it is sent a resume at 30. Other
            // values send nothing.
            const int preCount = decimal(countdown.preCount, &ok);
            if (ok && preCount == 2)
                stub_getAgentStatus_shutdownPause(decimal(countdown.count));
            else if (ok && preCount == 1)
                stub_getAgentStatus_shutdownResume(decimal(countdown.count));
        }
    }

    // Taken from the monitor's last result, not from the agent, so it is sent even when the agent
    // is silent.
    stub_changeServiceStatus(sentrelCtrl.getCurrentServiceState());

    const ups_status_info ups = getUpsEvent();
    const int upsState = decimal(ups.upsStatus, &ok);
    if (ups.valid && ok) {
        qInfo("[Daemon] getAgentStatus :: updateUPSState() upsState=%d", upsState);
        stub_updateUPSStatus(upsState);
    }
}

void TrayIconApplication::PipeConnected() {}

void TrayIconApplication::PipeClosed()
{
    // A link dropped for a bad frame comes back on pipes made anew, which
    // need their access again.
    if (pipeAccess)
        pipeAccess->apply(TRAYKEEPER_PIPE_IN().toStdString(), TRAYKEEPER_PIPE_OUT().toStdString());
}

// Requests without data. Each is only posted to a queue here, and unknown ids are ignored.
void TrayIconApplication::RecvCustom(unsigned int id, unsigned int)
{
    switch (id) {
    case TrayPipeMessage::ToDaemonGetAgentStatus:
        msg_getAgentSatus();
        break;
    case TrayPipeMessage::ToDaemonServiceStart:
        msg_serviceStart();
        break;
    case TrayPipeMessage::ToDaemonServiceStop:
        msg_serviceStop();
        break;
    default:
        break;
    }
}

void TrayIconApplication::RecvData(unsigned int id, const std::vector<char> &data)
{
    uint32_t cookie = 0;
    uint32_t wait = 0;
    // The id is tested first, so only this message is parsed as a pair. A record that cannot be
    // read is dropped without an answer, as there is no cookie to answer with.
    if (id == TrayPipeMessage::ToDaemonSetShutdownStatusSync &&
        TrayPipeMessage::readPairRecord(data, &cookie, &wait))
        msg_setShutdownStatus_sync(cookie, wait);
}

void TrayIconApplication::msg_getAgentSatus()
{
    qInfo("[Daemon] msg_getAgentSatus");
    reportQueue->post([this] { getAgentStatus(); }, kStatusRequest);
}

void TrayIconApplication::msg_serviceStart()
{
    qInfo("[Daemon] msg_serviceStart");
    // While one start or stop waits, the next is dropped.
    reportQueue->post([this] { sentrelCtrl.startService(); }, kJobRequest);
}

// Uses the same request kind as msg_serviceStart and the load made in start(), so the three count
// as one kind in the queue.
void TrayIconApplication::msg_serviceStop()
{
    qInfo("[Daemon] msg_serviceStop");
    reportQueue->post([this] { sentrelCtrl.stopService(); }, kJobRequest);
}

// Called when the monitor sees a change; getAgentStatus sends the same message on request.
void TrayIconApplication::changeServiceStatus(int state)
{
    stub_changeServiceStatus(state);
}

void TrayIconApplication::msg_setShutdownStatus_sync(unsigned int cookie, shutdownWait wait)
{
    // Started on receipt and copied into the queued call, so the time spent waiting in the queue
    // counts against the tray's patience.
    QElapsedTimer received;
    received.start();
    // A request the full queue drops is answered at once as not carried out.
    if (!countdownQueue->post(
            [this, cookie, wait, received] { answerShutdownStatusSync(cookie, wait, received); }))
        stub_setShutdownStatusSyncResult(cookie, 0);
}

void TrayIconApplication::answerShutdownStatusSync(unsigned int cookie, shutdownWait wait,
                                                   const QElapsedTimer &received)
{
    // The tray icon gives up after a few seconds and treats the request as
    // refused; one it has given up on must not be carried out, nor one with
    // too little time left for the agent's reply to make it back.
    constexpr qint64 kShortestReplyWaitMs = 250;
    // With a limit of 3000 ms, for example, a request that waited 2800 ms has 200 left and is
    // refused, while one that waited 1000 ms gives the agent 2000.
    const qint64 left = settings.countdownReplyTimeoutMs() - received.elapsed();
    bool accepted = false;
    if (left >= kShortestReplyWaitMs) {
        const shutdown_count_change_info change = setShutdownCountStatus(wait, int(left));
        // Both are needed: a reply must have arrived and it must report success.
        accepted = change.valid && change.result == RESULT_SUCCESS;
    } else {
        qWarning("Traykeeper: countdown request %u came too late to be carried out", cookie);
    }
    qInfo("[Daemon] msg_setShutdownStatus_sync cookie=%u wait=%u", cookie, wait);
    // Sent on the refused path too, so the tray need not run into its own time limit.
    stub_setShutdownStatusSyncResult(cookie, accepted ? 1 : 0);
}

bool TrayIconApplication::writeCustom(unsigned int id, unsigned int value)
{
    // Held over the check, the flag and the write, so no report from another thread can slip in
    // behind the stop notice.
    const std::lock_guard<std::mutex> lock(trayWrites);
    // A report still on its way when the daemon stops would tell the tray
    // of an agent after the tray was told the daemon has gone.
    if (stopNoticeWritten)
        return false;
    // The flag is false at this point and turns true only for the stop message. It is set before
    // the write, so it holds even if that write fails.
    stopNoticeWritten = id == TrayPipeMessage::ToTrayStop;
    return fifo.Write(id, value);
}

bool TrayIconApplication::writePair(unsigned int id, uint32_t first, uint32_t second)
{
    return writeRecord(id, TrayPipeMessage::pairRecord(first, second));
}

// Refuses records after the stop notice but never sets the flag itself, so the stop message has to
// go through writeCustom.
bool TrayIconApplication::writeRecord(unsigned int id, const std::vector<char> &record)
{
    const std::lock_guard<std::mutex> lock(trayWrites);
    if (stopNoticeWritten)
        return false;
    return fifo.WriteData(id, record.data(), unsigned(record.size()));
}

bool TrayIconApplication::stub_acceptStop()
{
    qInfo("[Daemon] stub_acceptStop");
    return writeCustom(TrayPipeMessage::ToTrayStop, 0);
}

// The pipe value is unsigned: a negative state wraps, -1 becoming 4294967295, and the reader has
// to convert it back.
bool TrayIconApplication::stub_changeServiceStatus(int state)
{
    qInfo("[Daemon] stub_changeServiceStatus state=%d", state);
    return writeCustom(TrayPipeMessage::ToTrayServiceStatus, unsigned(state));
}

bool TrayIconApplication::stub_getAgentStatus_shutdownPreEvtStart()
{
    qInfo("[Daemon] stub_getAgentStatus_shutdownPreEvtStart");
    return writeCustom(TrayPipeMessage::ToTrayShutdownPreEventBusy, 0);
}

bool TrayIconApplication::stub_updateUPSStatus(int upsState)
{
    qInfo("[Daemon] stub_updateUPSStatus upsState=%d", upsState);
    return writeCustom(TrayPipeMessage::ToTrayUpsStatus, unsigned(upsState));
}

// The order in the pair is fixed, battery first and time second; the reader can tell them apart
// only by position.
bool TrayIconApplication::stub_updateShutdownCountInfo(int battery, int time)
{
    qInfo("[Daemon] stub_updateShutdownCountInfo battery=%d time=%d", battery, time);
    return writePair(TrayPipeMessage::ToTrayShutdownCountInfo, uint32_t(battery), uint32_t(time));
}

// The type goes first and the count second.
bool TrayIconApplication::stub_updateShutdownCount_shutdownPreEventStart(int type, int count)
{
    qInfo("[Daemon] stub_updateShutdownCount_shutdownPreEventStart type=%d count=%d", type, count);
    return writePair(TrayPipeMessage::ToTrayShutdownPreEventStart, uint32_t(type), uint32_t(count));
}

bool TrayIconApplication::stub_updateShutdownCount_shutdownPreEventCancel()
{
    qInfo("[Daemon] stub_updateShutdownCount_shutdownPreEventCancel");
    return writeCustom(TrayPipeMessage::ToTrayShutdownPreEventCancel, 0);
}

bool TrayIconApplication::stub_setShutdownStart()
{
    qInfo("[Daemon] stub_setShutdownStart");
    return writeCustom(TrayPipeMessage::ToTrayShutdownStart, 0);
}

bool TrayIconApplication::stub_setShutdownComplete()
{
    qInfo("[Daemon] stub_setShutdownComplete");
    return writeCustom(TrayPipeMessage::ToTrayShutdownComplete, 0);
}

// Carries the count, as the pause message does, so the tray can show the right number without
// asking again.
bool TrayIconApplication::stub_getAgentStatus_shutdownResume(int count)
{
    qInfo("[Daemon] stub_getAgentStatus_shutdownResume count=%d", count);
    return writeCustom(TrayPipeMessage::ToTrayShutdownResume, unsigned(count));
}

bool TrayIconApplication::stub_getAgentStatus_shutdownPause(int count)
{
    qInfo("[Daemon] stub_getAgentStatus_shutdownPause count=%d", count);
    return writeCustom(TrayPipeMessage::ToTrayShutdownPause, unsigned(count));
}

bool TrayIconApplication::stub_updateSchedule(int warnCount)
{
    qInfo("[Daemon] stub_updateSchedule warnCount=%d", warnCount);
    return writeCustom(TrayPipeMessage::ToTrayScheduleWarning, unsigned(warnCount));
}

// The text travels as UTF-8 behind the number. An event id that is not a number is sent as 0 and
// the text still goes out.
bool TrayIconApplication::stub_updateEvent(distribute_event_info info)
{
    const int id = decimal(info.eventId);
    qInfo("[Daemon] stub_updateEvent eventID=%d msg='%s'", id, qPrintable(info.eventText));
    return writeRecord(TrayPipeMessage::ToTrayEvent,
                       TrayPipeMessage::eventRecord(uint32_t(id), info.eventText.toUtf8()));
}

// The cookie is handed back unchanged so the tray can match the answer to its request; the result
// is 1 for accepted and 0 for refused, dropped or late.
bool TrayIconApplication::stub_setShutdownStatusSyncResult(unsigned int cookie, int result)
{
    qInfo("[Daemon] stub_setShutdownStatusSyncResult cookie=%u result=%d", cookie, result);
    return writePair(TrayPipeMessage::ToTrayShutdownStatusSyncResult, cookie, uint32_t(result));
}
