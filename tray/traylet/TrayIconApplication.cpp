/*
 * Sends requests over a named pipe pair and turns incoming frames into calls on the tray view and
 * the two windows. init() must run before start(), since it creates the windows and connections
 * that the handlers use. RecvCustom() and RecvData() queue frames under queueMutex and emit a
 * signal; a slot on the main thread then takes one frame and looks up its handler. Answers to
 * pause and resume requests bypass the queues and reach the blocked caller through syncTable. A
 * failed or lost link arms reconnectTimer, which calls connectPipes() again.
 */
#include "TrayIconApplication.h"

#include "BSDSignalHandler.h"
#include "BrokenPipeSignal.h"
#include "ShutdownStartWarningDialog.h"
#include "ShutdownWarningScreen.h"
#include "TranslatorSet.h"
#include "TrayConstants.h"
#include "TrayPipeMessage.h"
#include "TrayletResources.h"
#include "TrayletStates.h"

#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The view's display state for each UPS state code of the agent.
const int kUpsDisplayStates[] = {
    UPS_STATE_NORMAL,              // 0 on line
    UPS_STATE_COMMUNICATION_ERROR, // 1 communication error
    UPS_STATE_NORMAL,              // 2 standby
    UPS_STATE_NORMAL,              // 3 waiting for shutdown
    UPS_STATE_NORMAL,              // 4 waiting for restart
    UPS_STATE_NORMAL,              // 5 shutting down
    UPS_STATE_ABNORMAL,            // 6 fault
    UPS_STATE_BACKUP,              // 7 on battery
    UPS_STATE_NORMAL,              // 8 testing
};

// noquote() keeps qInfo() from putting the QString in quotes and escaping its special characters.
void logInfo(const QString &line)
{
    qInfo().noquote() << line;
}

} // namespace

TrayIconApplication::TrayIconApplication(int &argc, char **argv) : QApplication(argc, argv) {}

// Neither window is given a parent in init(), so both are deleted here. The null checks cover an
// object that is destroyed before init() has run.
TrayIconApplication::~TrayIconApplication()
{
    delete signalHandler;
    signalHandler = nullptr;
    fifo.Term();
    if (scheduleDialog)
        scheduleDialog->closeCoutDown();
    delete scheduleDialog;
    scheduleDialog = nullptr;
    if (warningScreen)
        warningScreen->closeScreen();
    delete warningScreen;
    warningScreen = nullptr;
}

void TrayIconApplication::init()
{
    // Traykeeper may go away at any time; a write must fail, not end us.
    ignoreBrokenPipeSignal();
    signalHandler = new BSDSignalHandler(this);
    // Qt quits by default once the last visible window closes. The tray icon does not count as a
    // window, so closing the warning screen could otherwise end the program.
    setQuitOnLastWindowClosed(false);
    initTrayletResources();
    // Translators are loaded before trayIconView.init(), which fixes the menu texts with tr()
    // while creating them; loaded later, they would leave those texts untranslated.
    loadTranslator();
    trayIconView.init();
    connect(&trayIconView, &TrayIconView::signalSentrelStart, this,
            &TrayIconApplication::slotsStartService);
    connect(&trayIconView, &TrayIconView::signalSentrelStop, this,
            &TrayIconApplication::slotsStopService);
    warningScreen = new ShutdownWarningScreen(this);
    scheduleDialog = new ShutdownStartWarningDialog;
    // One tray icon per pipe pair: a second one would take half of the
    // first one's frames.
    fifo.setExclusive(true);
    // connectPipes() arms the timer again after each failed try, so a successful one leaves it
    // idle.
    reconnectTimer.setSingleShot(true);
    reconnectTimer.setInterval(kReconnectMs);
    connect(&reconnectTimer, &QTimer::timeout, this, &TrayIconApplication::connectPipes);
    cookieCounter = 0;
    // The default connection type compares threads at emit time, so a signal from the reader
    // thread is posted to the main event loop. Both signals go to this same object, so frames
    // arriving as custom, data, custom are handled in that order although they wait in two queues.
    connect(this, &TrayIconApplication::recvCustomSignal, this,
            &TrayIconApplication::slotRecvCustom);
    connect(this, &TrayIconApplication::recvDataSignal, this, &TrayIconApplication::slotRecvData);
}

void TrayIconApplication::start()
{
    connectPipes();
    trayIconView.execShow();
}

// Returns with the link up or with the timer armed for another try in 2 seconds. It never blocks
// to wait for Traykeeper to appear, so start() can go on to show the icon.
void TrayIconApplication::connectPipes()
{
    if (linked)
        return;
    // A reader that has just lost its link is still ending.
    if (fifo.getState() == Fifo::NamedFifo::StateReaderRunning) {
        reconnectTimer.start();
        return;
    }
    if (fifo.Init(TRAYKEEPER_PIPE_IN().toUtf8().toStdString(),
                  TRAYKEEPER_PIPE_OUT().toUtf8().toStdString(), false) &&
        fifo.Start(this)) {
        // PipeClosed() only posts linkLost() to the event loop, so even if the reader ends right
        // after Start(), the notice finds linked already true and is not ignored.
        linked = true;
        if (!reportedProblem.isEmpty())
            logInfo(QStringLiteral("[TrayIcon] connected to Traykeeper"));
        reportedProblem.clear();
        trayIconView.showLinked();
        // The agent's state reaches the view only through messages, so a new link asks for it;
        // until one came, the icon would keep what it showed before.
        stub_getAgentStatus();
        return;
    }
    const Fifo::NamedFifo::Failure failure = fifo.lastFailure();
    // EWOULDBLOCK is taken to mean that another tray icon holds the pair, so that text needs no
    // path. Other errors are shown with the path and the system's own wording. Both calls also
    // reveal the problem line in the menu.
    const QString problem =
        failure.error == EWOULDBLOCK
            ? trayIconView.showPipesHeldElsewhere()
            : trayIconView.showPipeRefused(QString::fromStdString(failure.path),
                                           QString::fromLocal8Bit(std::strerror(failure.error)));
    // Told once, not at every try.
    if (problem != reportedProblem) {
        // The comparison is by text, so a different error is reported again while the same one
        // stays quiet. A successful link clears the text, and the same problem later counts as
        // new.
        reportedProblem = problem;
        qWarning().noquote() << "[TrayIcon]" << problem;
        std::fprintf(stderr, "Traylet: %s\n", problem.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    reconnectTimer.start();
}

// A second notice for the same link returns early and does not restart the wait. The icon keeps
// its last state, and the menu line about the problem appears only if a later connectPipes()
// fails.
void TrayIconApplication::linkLost()
{
    if (!linked)
        return;
    linked = false;
    logInfo(QStringLiteral("[TrayIcon] the link to Traykeeper ended"));
    reconnectTimer.start();
}

void TrayIconApplication::loadTranslator()
{
    TranslatorSet translators(QStringLiteral("Traylet_"));
    translators.setTranslator(TranslatorSet::OwnCatalogue, &ownTranslator);
    translators.setTranslator(TranslatorSet::QtCatalogue, &qtTranslator);
    translators.setTranslator(TranslatorSet::LogResourceCatalogue, &logResourceTranslator);
    translators.initAndInstall();
}

void TrayIconApplication::slotsStartService()
{
    stub_startService();
}

void TrayIconApplication::slotsStopService()
{
    stub_stopService();
}

// No answer is awaited. The icon and menu follow only when changeServiceStatus() is called with
// the new state.
void TrayIconApplication::stub_startService()
{
    logInfo(QStringLiteral("[TrayIcon] stub_startService"));
    fifo.Write(TrayPipeMessage::ToDaemonServiceStart, 0);
}

void TrayIconApplication::stub_stopService()
{
    logInfo(QStringLiteral("[TrayIcon] stub_stopService"));
    fifo.Write(TrayPipeMessage::ToDaemonServiceStop, 0);
}

void TrayIconApplication::stub_getAgentStatus()
{
    logInfo(QStringLiteral("[TrayIcon] stub_getAgentStatus"));
    fifo.Write(TrayPipeMessage::ToDaemonGetAgentStatus, 0);
}

bool TrayIconApplication::setShutdownCountStatus(shutdownWait wait)
{
    return stub_setShutdownStatusSync(wait);
}

// Blocks the calling thread until an answer arrives or 3 seconds pass. True means an answer came
// in time and was not zero; a refusal, a timeout and a request that never got through all give
// false, so the caller cannot tell them apart.
bool TrayIconApplication::stub_setShutdownStatusSync(shutdownWait wait)
{
    logInfo(QStringLiteral("[TrayIcon] stub_setShutdownStatusSync type=%1").arg(uint(wait)));
    // The cookie ties the answer to this request. fetch_add() gives concurrent callers different
    // numbers, and the counter wraps to 0 after 4294967295.
    const uint32_t cookie = cookieCounter.fetch_add(1);
    const std::vector<char> payload = TrayPipeMessage::pairRecord(cookie, wait);
    std::future<uint32_t> answer;
    {
        // The entry must exist before the request is written. If the answer came first,
        // msg_setShutdownStatusSyncResult() would create, fulfil and erase an entry of its own,
        // and this request would wait out its full time.
        std::lock_guard<std::recursive_mutex> guard(syncMutex);
        // get_future() throws when called twice on one promise, so any leftover under this cookie
        // is removed to start from a fresh one.
        syncTable.erase(cookie);
        answer = syncTable[cookie].get_future();
    }
    fifo.WriteData(TrayPipeMessage::ToDaemonSetShutdownStatusSync, payload.data(),
                   unsigned(payload.size()));
    // The wait is counted from after the write, on a clock that changes to the system time do not
    // move.
    const auto deadline = std::chrono::steady_clock::now() + kSyncWait;
    bool accepted = false;
    // get() is called only on a ready future; after a timeout it would block without limit.
    if (answer.wait_until(deadline) == std::future_status::ready)
        accepted = answer.get() != 0;
    {
        std::lock_guard<std::recursive_mutex> guard(syncMutex);
        // After a timeout the entry is still in the table and has to go. After an answer it is
        // already gone and erase() does nothing.
        syncTable.erase(cookie);
    }
    logInfo(
        QStringLiteral("[TrayIcon] stub_setShutdownStatusSync return=%1").arg(accepted ? 1 : 0));
    return accepted;
}

void TrayIconApplication::msg_setShutdownStatusSyncResult(uint32_t cookie, uint32_t result)
{
    logInfo(QStringLiteral("[TrayIcon] msg_setShutdownStatusSyncResult cookie=%1 result='%2'")
                .arg(cookie)
                .arg(int(result)));
    // The lock covers both fulfilling and erasing, so the waiting thread, once woken, cannot touch
    // the table between the two steps.
    std::lock_guard<std::recursive_mutex> guard(syncMutex);
    // An answer after its request gave up fulfils a promise nobody waits for.
    syncTable[cookie].set_value(result);
    syncTable.erase(cookie);
}

// A pending reconnect is dropped before the pair is closed. quit() only asks the event loop to
// end; the windows are left to the destructor.
void TrayIconApplication::handleSigTerm()
{
    logInfo(QStringLiteral("Receive SIGTERM. Try to exit.."));
    reconnectTimer.stop();
    fifo.Term();
    quit();
}

void TrayIconApplication::PipeConnected() {}

void TrayIconApplication::PipeClosed()
{
    // On the reader thread; the link is taken up again on the main thread.
    QMetaObject::invokeMethod(
        this, [this] { linkLost(); }, Qt::QueuedConnection);
}

// The frame is queued before the signal goes out, and one signal stands for one frame, so the slot
// it triggers finds something to take.
void TrayIconApplication::RecvCustom(unsigned int id, unsigned int value)
{
    {
        std::lock_guard<std::recursive_mutex> guard(queueMutex);
        customQueue.emplace(id, value);
    }
    emit recvCustomSignal();
}

void TrayIconApplication::RecvData(unsigned int id, const std::vector<char> &payload)
{
    if (id == TrayPipeMessage::ToTrayShutdownStatusSyncResult) {
        // The main thread is blocked waiting for this, so it is taken here.
        uint32_t cookie = 0;
        uint32_t result = 0;
        // A record too short to read is dropped, and the waiting request then runs into its
        // timeout.
        if (TrayPipeMessage::readPairRecord(payload, &cookie, &result))
            msg_setShutdownStatusSyncResult(cookie, result);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(queueMutex);
        dataQueue.emplace(id, payload);
    }
    emit recvDataSignal();
}

// The lock is released before the handler runs, so the reader thread can go on queueing frames
// during a slow handler.
void TrayIconApplication::slotRecvCustom()
{
    std::pair<uint32_t, uint32_t> message;
    {
        std::lock_guard<std::recursive_mutex> guard(queueMutex);
        if (customQueue.empty())
            return;
        message = customQueue.front();
        customQueue.pop();
    }
    RecvCustom_onMainThread(message.first, message.second);
}

void TrayIconApplication::slotRecvData()
{
    std::pair<uint32_t, std::vector<char>> message;
    {
        std::lock_guard<std::recursive_mutex> guard(queueMutex);
        if (dataQueue.empty())
            return;
        // Moving avoids copying the payload; pop() then discards the emptied element.
        message = std::move(dataQueue.front());
        dataQueue.pop();
    }
    if (!message.second.empty())
        RecvData_onMainThread(message.first, message.second);
}

// Id 11 gives msg_updateSchedule, while 12 is past the end and gives nullptr, which the caller
// ignores. The assertion pins only the last id, so the order of the other entries must be kept in
// step by hand.
TrayIconApplication::CustomHandler TrayIconApplication::customHandler(unsigned int id)
{
    // Indexed by the message id.
    static_assert(TrayPipeMessage::ToTrayScheduleWarning == 11, "handler table out of step");
    static const CustomHandler handlers[] = {
        nullptr,                                           // ToTrayStop
        &TrayIconApplication::msg_changeServiceStatus,     // ToTrayServiceStatus
        nullptr,                                           // ToTrayShutdownPreEventBusy
        &TrayIconApplication::msg_updateUPSStatus,         // ToTrayUpsStatus
        nullptr,                                           // ToTrayShutdownCountInfo (data)
        nullptr,                                           // ToTrayShutdownPreEventStart (data)
        &TrayIconApplication::msg_shutdownPreEventCancel,  // ToTrayShutdownPreEventCancel
        &TrayIconApplication::msg_setShutdownStart,        // ToTrayShutdownStart
        &TrayIconApplication::msg_setShutdownComplete,     // ToTrayShutdownComplete
        &TrayIconApplication::msg_shutdownWaitEventResume, // ToTrayShutdownResume
        &TrayIconApplication::msg_shutdownWaitEventPause,  // ToTrayShutdownPause
        &TrayIconApplication::msg_updateSchedule,          // ToTrayScheduleWarning
    };
    return id < sizeof(handlers) / sizeof(handlers[0]) ? handlers[id] : nullptr;
}

TrayIconApplication::DataHandler TrayIconApplication::dataHandler(unsigned int id)
{
    switch (id) {
    case TrayPipeMessage::ToTrayShutdownCountInfo:
        return &TrayIconApplication::msg_updateShutdownCountInfo;
    case TrayPipeMessage::ToTrayShutdownPreEventStart:
        return &TrayIconApplication::msg_shutdownPreEventStart;
    case TrayPipeMessage::ToTrayEvent:
        return &TrayIconApplication::msg_updateEvent;
    default:
        return nullptr;
    }
}

void TrayIconApplication::RecvCustom_onMainThread(unsigned int id, unsigned int value)
{
    // The cast restores negative values: 4294967295 on the wire reaches msg_updateSchedule() as -1
    // and closes the dialog.
    if (const CustomHandler handler = customHandler(id))
        (this->*handler)(int(value));
}

void TrayIconApplication::RecvData_onMainThread(unsigned int id, const std::vector<char> &payload)
{
    if (const DataHandler handler = dataHandler(id))
        (this->*handler)(payload);
}

void TrayIconApplication::msg_changeServiceStatus(int state)
{
    logInfo(QStringLiteral("[TrayIcon] msg_changeServiceStatus status=%1").arg(state));
    changeServiceStatus(state);
}

// A stop also ends whatever countdown is showing. The view gets the new state first because
// unlocking the menu recomputes its entries from that state, which makes Start available. The UPS
// state is reset so that the next run does not begin with an old reading.
void TrayIconApplication::changeServiceStatus(int state)
{
    trayIconView.setServiceStatus(state);
    if (state != SENTREL_STOPPED)
        return;
    warningScreen->stopCountDown();
    warningScreen->closeScreen();
    scheduleDialog->closeCoutDown();
    trayIconView.setUPSStatus(UPS_STATE_COMMUNICATION_ERROR);
    trayIconView.setServiceCtrlMenuAvailable(true);
}

void TrayIconApplication::msg_updateUPSStatus(int upsState)
{
    logInfo(QStringLiteral("[TrayIcon] msg_updateUPSStatus upsState=%1").arg(upsState));
    const int codes = int(sizeof(kUpsDisplayStates) / sizeof(kUpsDisplayStates[0]));
    // Code 7 shows the backup state; a code outside the table, such as 9 or -1, leaves the icon as
    // it is.
    if (upsState >= 0 && upsState < codes)
        trayIconView.setUPSStatus(kUpsDisplayStates[upsState]);
}

void TrayIconApplication::msg_shutdownPreEventCancel(int)
{
    logInfo(QStringLiteral("[TrayIcon] msg_shutdownPreEventCancel"));
    warningScreen->stopCountDown();
    warningScreen->closeScreen();
}

// The menu stays locked from here until msg_setShutdownComplete() or a stopped agent unlocks it,
// so the agent cannot be started or stopped from the icon during the shutdown.
void TrayIconApplication::msg_setShutdownStart(int)
{
    logInfo(QStringLiteral("[TrayIcon] msg_setShutdownStart"));
    warningScreen->startShutdown();
    scheduleDialog->closeCoutDown();
    trayIconView.setServiceCtrlMenuAvailable(false);
}

void TrayIconApplication::msg_setShutdownComplete(int)
{
    logInfo(QStringLiteral("[TrayIcon] msg_setShutdownComplete"));
    warningScreen->closeScreen();
    scheduleDialog->closeCoutDown();
    trayIconView.setServiceCtrlMenuAvailable(true);
}

void TrayIconApplication::msg_shutdownWaitEventResume(int count)
{
    logInfo(QStringLiteral("[TrayIcon] msg_shutdownWaitEventResume startCountDown=%1").arg(count));
    warningScreen->startCountDown(count);
    warningScreen->showScreen();
    trayIconView.setServiceCtrlMenuAvailable(false);
}

// The count comes from the agent and is handed to the screen, so a drift in the screen's own count
// does not outlast a pause.
void TrayIconApplication::msg_shutdownWaitEventPause(int count)
{
    logInfo(QStringLiteral("[TrayIcon] msg_shutdownWaitEventPause countDownPause=%1").arg(count));
    warningScreen->setCountDownPause(count);
    warningScreen->showScreen();
    trayIconView.setServiceCtrlMenuAvailable(false);
}

void TrayIconApplication::msg_updateSchedule(int count)
{
    logInfo(QStringLiteral("[TrayIcon] msg_updateSchedule startCountDown=%1").arg(count));
    // A negative count: the scheduled shutdown will not come.
    if (count < 0) {
        scheduleDialog->closeCoutDown();
        return;
    }
    // Zero is passed on like any positive count; only negative values cancel.
    scheduleDialog->startCountDown(count);
}

void TrayIconApplication::msg_updateShutdownCountInfo(const std::vector<char> &payload)
{
    uint32_t first = 0;
    uint32_t second = 0;
    if (!TrayPipeMessage::readPairRecord(payload, &first, &second))
        return;
    const int battery = int(first);
    const int remainTime = int(second);
    logInfo(QStringLiteral("[TrayIcon] msg_updateShutdownCountInfo battery=%1 remainTime=%2")
                .arg(battery)
                .arg(remainTime));
    warningScreen->updateBattery(battery);
    warningScreen->updateOperationTime(remainTime);
    // repaint() draws within this call, so both new values appear together without waiting for the
    // event loop.
    warningScreen->repaint();
}

void TrayIconApplication::msg_shutdownPreEventStart(const std::vector<char> &payload)
{
    uint32_t first = 0;
    uint32_t second = 0;
    if (!TrayPipeMessage::readPairRecord(payload, &first, &second))
        return;
    const int type = int(first);
    const int count = int(second);
    logInfo(QStringLiteral("[TrayIcon] msg_shutdownPreEventStart screenTitle=%1 countDown=%2")
                .arg(type)
                .arg(count));
    // The title and count are set before the screen is shown, so it does not appear with those of
    // an earlier countdown.
    warningScreen->setScreenTitle(type);
    warningScreen->startCountDown(count);
    warningScreen->showScreen();
}

// A record that cannot be read makes no balloon. Otherwise the id decides the wording and icon,
// and the text fills in the detail.
void TrayIconApplication::msg_updateEvent(const std::vector<char> &payload)
{
    uint32_t eventId = 0;
    QByteArray utf8;
    if (!TrayPipeMessage::readEventRecord(payload, &eventId, &utf8))
        return;
    const int id = int(eventId);
    const QString text = QString::fromUtf8(utf8);
    logInfo(
        QStringLiteral("[TrayIcon] msg_updateEvent id=%1 msg='%2'").arg(QString::number(id), text));
    trayIconView.showPopupMessage(id, text);
}
