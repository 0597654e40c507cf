/*
 * Runs the agent's side of a UPS: it opens the port, copies settings between agent and UPS,
 * observes the UPS, records the data log and carries out shutdown orders. Bus messages enter
 * through receive, a table picks a static handler, and the matching exec method leaves its answer
 * in m_reply. Opening takes two worker threads in turn: the result of the connect thread starts
 * the data thread, whose result lets the device layer m_dll adopt the handle, with the connect
 * status marking the stage reached. Observation and settings sync are chains of delayed messages,
 * in which a handler must order its own successor or the chain ends. Settings live in memory and
 * in files; the write helpers change both together and put the old values back when a save is
 * refused.
 */
#include "UPSController.h"
#include "UPSControllerContext.h"

#include "AddressBuilder.h"
#include "Communication.h"
#include "DataLog.h"
#include "EscapeSequence.h"
#include "FileWorkThread.h"
#include "IniFileWriter.h"
#include "LeadingInt.h"
#include "MonotonicClock.h"
#include "SerialNumberForm.h"
#include "SharedConstants.h"
#include "UPSConnectThread.h"
#include "UPSDataConverter.h"
#include "UPSDataThread.h"
#include "UPSLogger.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <stdexcept>

namespace {

// Console UPS states the data-log period depends on.
constexpr int UI_STATE_ON_LINE = 0;
// With UI_STATE_ON_LINE this selects the record interval in getDataLogRecordPeriod; other states
// leave the interval as it is.
constexpr int UI_STATE_ON_BATTERY = 7;
// Used by the self-test check: at step 1 this state means "look again later", at step 2 it no
// longer postpones the verdict.
constexpr int UI_STATE_TESTING = 8;

// Bit of the flag word delivered with completeOpenUps that decides between events 1001 (clear) and
// 2001 (set) at opening. It is also handed to setFlagsAtReopen, so that the device layer knows
// which bit was already reported.
constexpr uint64_t INPUT_FAIL_BIT = 0x2;
// The connect thread sends this when it could not read the flags. Without the comparison the word
// would look as if all faults, the input failure included, were present.
constexpr unsigned long FLAGS_NOT_READ = ~0UL;

using upscontext::self;

// The lenient reader for stored settings: an empty or non-numeric text gives 0 and a value beyond
// 32 bits is clamped, so it has no way to report a bad text. Use isInteger where a bad text must
// be refused instead of becoming 0, above all before a value goes to the UPS.
int convToInt(const std::string &text)
{
    return leadingInt(text);
}

std::string convToString(int value)
{
    return std::to_string(value);
}

// A whole decimal integer that fits an int, blanks around it allowed.
bool isInteger(const std::string &text, int *value)
{
    // Works on the half-open range [begin, end) without copying. For " +42 " begin is 1, end is 4
    // and pos moves to 2, so the digit loop checks "42". On a refusal *value keeps what the caller
    // put there.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    size_t end = text.find_last_not_of(" \t") + 1;
    size_t pos = begin;
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    // A lone sign has no digits; std::stoll would throw on it.
    if (pos == end)
        return false;
    for (size_t i = pos; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    // At most ten digits go on, so the largest number is 9999999999, which a long long holds and
    // std::stoll reads without throwing. Leading zeros count too: "00000000001" has eleven digits
    // and is refused although its value is 1.
    if (end - pos > 10)
        return false;
    // The sign is part of the substring, so the range check below sees the signed number:
    // "-2147483648" passes, "2147483648" does not.
    const long long number = std::stoll(text.substr(begin, end - begin));
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

using upscontext::logInfo;

void logUtil(const std::string &text)
{
    UPSLogger::instance()->outputLogUtil(text);
}

// Builds one result group of a reply, for example "{-1}" for a failure.
std::string braced(long long value)
{
    return "{" + std::to_string(value) + "}";
}

} // namespace

// A caller may pass its own clock; without one a MonotonicClock is made. The reopen guard and the
// check for a running stop order take their time from it, so both follow the clock given here.
UPSController::UPSController(Communication *bus, QObject *parent,
                             std::shared_ptr<const MonotonicClock> clock)
    : QObject(parent), m_bus(bus), m_openedHandle(UPSDllUtils::INVALID_HANDLE),
      m_clock(clock ? std::move(clock) : std::make_shared<MonotonicClock>()),
      m_portLook(std::make_unique<FileWorkThread>(QStringLiteral("serial ports")))
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_UPS_CTRL);
    m_address = builder.createAddress();
    // The address has to be on the bus before init, because init already sends timer orders and
    // possibly event log entries with m_address as the sender.
    m_bus->connect(m_address, this);
    init();
    // These flags may be set after init although init can start an opening: the thread's result
    // arrives as a queued signal, which is handled once control is back in the event loop.
    m_firstCheckPending = true;
    m_syncEnabled = true;
    m_closeReserved = false;
}

UPSController::~UPSController()
{
    *m_alive = false;
    // Leaving the bus comes first, so that no message is dispatched to an object whose members are
    // being taken down.
    m_bus->disconnect(m_address, this);
    m_portLook.reset();
    m_dll.closeUPS();
    // Covers a handle that the connect thread opened but the device layer has not adopted yet;
    // closeUPS without an argument above does not receive it.
    closeOpenedHandle();
    delete m_dataLog;
    m_dataLog = nullptr;
    // Both threads are asked to stop before either is waited for, so their endings overlap instead
    // of adding up. The waiting itself happens in releaseThread, up to THREAD_WAIT_MS for one
    // thread.
    if (m_connectThread && m_connectThread->isRunning()) {
        qInfo("UPSController: UPSConnectThread is still runnning.. stopOpenUps.");
        m_connectThread->stopOpenUps();
        m_connectThread->quit();
    }
    if (m_dataThread && m_dataThread->isRunning()) {
        qInfo("UPSController: UPSDataThread is still runnning.. stopGetProperty.");
        m_dataThread->stopGetProperty();
        m_dataThread->quit();
    }
    releaseThread(m_connectThread, "UPSConnectThread");
    m_connectThread = nullptr;
    releaseThread(m_dataThread, "UPSDataThread");
    m_dataThread = nullptr;
}

// Waits a limited time for a worker and then either deletes it or cuts it loose. The limit keeps
// the agent's end from hanging on a thread that is stuck. The caller must drop its pointer
// afterwards, since the object is gone or no longer under its control.
void UPSController::releaseThread(QThread *thread, const char *name)
{
    if (!thread)
        return;
    // QThread::wait also returns true for a thread that was not started, so an unused worker takes
    // the delete branch.
    const bool done = thread->wait(THREAD_WAIT_MS);
    qInfo("%s wait over. waitResult=%s", name, done ? "true" : "false");
    if (done) {
        delete thread;
    } else {
        // Deleting a thread that still runs aborts the process; one stuck in a
        // library call deletes itself once it ends, if an event loop is left.
        thread->setParent(nullptr);
        // The parent was removed just before, because the controller's QObject destructor deletes
        // its remaining children and would otherwise destroy the running thread after all.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
}

// The order of the steps matters. The stored parameters must be loaded before the hand-off file is
// merged into them, the search kind is clamped after that merge and before the first opening uses
// it, and the log term is clamped before the data log is built with it.
void UPSController::init()
{
    // The same pattern serves the groups below: create the group, then read its file when there is
    // one. Parameters and data are written out when their file is missing, so a first start leaves
    // files behind; defaults and the hand-off are not written.
    m_settings.createUPSDefaultParam();
    if (m_settings.isUPSDefaultParamExists())
        m_settings.readUPSDefaultParamFile();
    m_settings.createUPSParam();
    if (m_settings.isUPSParamFileExists())
        m_settings.readUPSParamFile();
    else
        m_settings.writeUPSParamFile();
    m_settings.createUPSData();
    if (m_settings.isUPSDataFileExists())
        m_settings.readUPSDataFile();
    else
        m_settings.writeUPSDataFile();
    m_settings.createUPSCom();
    if (m_settings.isUPSComFileExists())
        initComSetting();
    // Runs after initComSetting, since the hand-off may just have stored a search kind of its own.
    clampStoredSearchKind();

    // Both workers are created and connected before openUpsAuto, so the result of a quick opening
    // finds its slot. Being children of the controller they would be deleted with it, which is why
    // the destructor deals with them explicitly first.
    m_connectThread = new UPSConnectThread(this);
    m_dataThread = new UPSDataThread(this);
    connect(m_connectThread, &UPSConnectThread::completeOpenUps, this,
            &UPSController::notifyOpenResult);
    connect(m_dataThread, &UPSDataThread::completeGetProperty, this,
            &UPSController::notifyGetUpsInitData);

    // Returns at once; the opening runs on the connect thread. When no port is found or the device
    // list is not available, the observation timer set at the end of init tries again.
    openUpsAuto();

    m_selfTestState = SELF_TEST_NONE;
    m_selfTestTime.clear();

    clampStoredDataLogTerm();
    m_dataLogTerm = getDataLogRecordTerm();
    // Starts from the default interval, not the stored one. setDataLogRecoedTimer below replaces
    // it when the cached UPS state calls for another interval; in a state that is neither on line
    // nor on battery the default stays in use.
    m_dataLogPeriod = getDefaultDataLogRecordIntNormal();
    m_dataLog = new DataLog(m_dataLogTerm);
    // The data log's day files hold records only: what the store has to
    // say of itself (entries it could not write) goes to the event log, from
    // this thread.
    const std::weak_ptr<bool> alive = m_alive;
    // The sink turns a notice of the data log into an event log entry carrying the notice's own
    // time. The weak pointer goes along so that the delivery can tell whether the controller still
    // exists.
    m_dataLog->SetNoticeSink([this, alive](const std::string &stamp, const std::string &notice) {
        const std::string text = "data log: " + notice;
        char *cursor = nullptr;
        std::vector<char> area(stamp.size() + 2);
        // Parse advances a char pointer through writable text, so the stamp is copied into a
        // vector and terminated by hand. The separate area receives what Parse writes out.
        std::vector<char> copy(stamp.begin(), stamp.end());
        copy.push_back('\0');
        cursor = copy.data();
        char *out = area.data();
        parameter values[2];
        // A stamp that does not parse as a time is replaced by the current time, so the notice is
        // reported in either case.
        const long long time =
            Parse(&cursor, "%t", values, &out) == 0 ? values[0].value.number : GetNowTime();
        // The queued call moves the sending to the controller's thread, where the other bus calls
        // of the controller are made, and does not hold up the store while the event log answers.
        QMetaObject::invokeMethod(
            this,
            [this, alive, text, time] {
                if (!alive.expired())
                    sendEventLog(DATA_LOG_NOT_WRITTEN_EVENT, text, time);
            },
            Qt::QueuedConnection);
    });
    // The timer must exist before the next call: startDataLogTimer does nothing while the handle
    // is 0.
    ceateDataLogTimer(m_dataLogPeriod);
    setDataLogRecoedTimer();

    // Loads the two periods that the next two calls put into their delay orders; before this they
    // have no value from the settings.
    saveRetardTimer();
    setObserveUpsTimer();
    setSyncUpsSettingTimer();
}

// Brings a numeric kind back into range: "7" becomes 2 and "-3" becomes 0. The correction is made
// in memory; it reaches the file with the next writeParam, which starts from the group in memory.
void UPSController::clampStoredSearchKind()
{
    // A kind outside 0..2 would leave the agent searching no port at all.
    const std::string text = paramValue(UPS_PARAM_DATA_COMSEARCH_TYPE);
    // An empty or non-numeric text is left untouched here. getKindOfComSearch reads such a text by
    // its leading number, which is 0 when there is none.
    int kind = 0;
    if (!isInteger(text, &kind) || (kind >= 0 && kind <= 2))
        return;
    const int clamped = kind < 0 ? 0 : 2;
    logInfo("[ERR] " + UPS_PARAM_DATA_COMSEARCH_TYPE + "=" + text + " out of range, using " +
            convToString(clamped));
    auto values = m_settings.getUPSParam();
    values[UPS_PARAM_DATA_COMSEARCH_TYPE] = convToString(clamped);
    m_settings.setUPSParam(values);
}

void UPSController::clampStoredDataLogTerm()
{
    // The term in use is the one the console is shown and may send back; a
    // term of 0 would keep only today's records.
    const std::string text = paramValue(UPS_PARAM_DATA_LOG_RECODE_TERM);
    // convToInt is used on purpose where clampStoredSearchKind uses isInteger: an empty or
    // unreadable term becomes 0 and is then clamped like any other number, so the data log gets a
    // term in range.
    const int term = convToInt(text);
    const int clamped = std::clamp(term, int(DATALOG_TERM_MIN), DataLog::MAX_TERM_WEEKS);
    if (clamped == term)
        return;
    logInfo("[ERR] " + UPS_PARAM_DATA_LOG_RECODE_TERM + "=" + text + " out of range, using " +
            convToString(clamped));
    qWarning("%s=%s weeks out of range, %d used", UPS_PARAM_DATA_LOG_RECODE_TERM.c_str(),
             text.c_str(), clamped);
    // Changed in memory, like the search kind above, and saved along with the next parameter
    // change.
    auto values = m_settings.getUPSParam();
    values[UPS_PARAM_DATA_LOG_RECODE_TERM] = convToString(clamped);
    m_settings.setUPSParam(values);
    // Logged before the data log is trimmed with it.
    sendEventLog(1019, m_dll.getEventLogMsg(1019, convToString(clamped)));
}

// Announces the end without waiting: the flag stops openUpsAuto from starting another opening, and
// both workers are asked to stop. Waiting for them and freeing them is left to the destructor.
void UPSController::Term()
{
    m_terminating.exchange(true);
    if (m_connectThread) {
        qInfo("UPSController::Term() -- UPSConnectThread -> stopOpenUps().");
        m_connectThread->stopOpenUps();
    }
    if (m_dataThread) {
        qInfo("UPSController::Term() -- UPSDataThread -> stopGetProperty().");
        m_dataThread->stopGetProperty();
    }
}

int UPSController::Truncate()
{
    return UPSLogger::instance()->Truncate();
}

// ---- bus plumbing ----

dispatch_table_elem *UPSController::getDispatchTable()
{
    // Built on first use, so the format texts exist before it points at them.
    static dispatch_table_elem table[] = {
        {CMD_GET_UPS_INFO_FOR_REMOTE_AGENT.c_str(), &UPSController::cmdGetUPSInfoForRemoteAgent},
        {CMD_NOTIFY_SHUDOWN.c_str(), &UPSController::cmdNotifyShutdown},
        {CMD_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSUserShutdownForShutdown},
        {CMD_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSACFailShutdonwForShutdown},
        {CMD_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSAbnormalShutdownForShutdown},
        {CMD_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSUrgencyShutdownForShutdown},
        {CMD_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSScheduleShutdownForShutdown},
        {CMD_EXEC_UPS_OUTLET_B_SHUTDOWN.c_str(), &UPSController::cmdExecUPSOutletBShutdown},
        {CMD_EXEC_UPS_OUTLET_C_SHUTDOWN.c_str(), &UPSController::cmdExecUPSOutletCShutdown},
        {CMD_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN.c_str(),
         &UPSController::cmdExecUPSShutdownCancelForShutdown},
        // The console's UPS queries and changes, in front of the commands from
        // other components.
        {CMD_GET_UPS_LIST_FOR_UI.c_str(), &UPSController::cmdGetUPSListForUI},
        {CMD_GET_AUTO_BATTERY_TEST_FOR_UI.c_str(), &UPSController::cmdGetAutoBatteryTestForUI},
        {CMD_GET_UPS_SENSITIVITY_LIST_FOR_UI.c_str(),
         &UPSController::cmdGetUPSSensitivityListForUI},
        {CMD_GET_SELECTED_SENSITIVITY_FOR_UI.c_str(),
         &UPSController::cmdGetSelectedSensitivityForUI},
        {CMD_GET_BATTERY_CHANGE_INFO_FOR_UI.c_str(), &UPSController::cmdGetBatteryChangeInfoForUI},
        {CMD_GET_AUTO_BATTERY_TEST_GRAYOUT_FOR_UI.c_str(),
         &UPSController::cmdGetAutoBatteryTestGrayoutForUI},
        {CMD_GET_SYSTEM_UPS_INFO_FOR_UI.c_str(), &UPSController::cmdGetSystemUPSInfoForUI},
        {CMD_GET_SHUTDOWN_PARAM_GRAYOUT_FOR_UI.c_str(),
         &UPSController::cmdGetShutdownParamGrayoutForUI},
        {CMD_GET_BATTERY_INFO_FOR_UI.c_str(), &UPSController::cmdGetBatteryInfoForUI},
        {CMD_GET_UPS_STATUS_FOR_UI.c_str(), &UPSController::cmdGetUPSStatusForUI},
        {CMD_GET_UPS_STATUS_GRAPH_BORDER_FOR_UI.c_str(),
         &UPSController::cmdGetUPSStatusGraphBorderForUI},
        {CMD_GET_UPS_REBOOT_INFO_FOR_UI.c_str(), &UPSController::cmdGetUPSRebootInfoForUI},
        {CMD_GET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI.c_str(),
         &UPSController::cmdGetUPSOutputDelayTimeInfoForUI},
        {CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI.c_str(),
         &UPSController::cmdGetUPSOutputDelayTimeListForUI},
        {CMD_GET_UPS_COLD_START_INFO_FOR_UI.c_str(), &UPSController::cmdGetUPSColdStartInfoForUI},
        {CMD_GET_UPS_REBOOT_GRAYOUT_FOR_UI.c_str(), &UPSController::cmdGetUPSRebootGrayoutForUI},
        {CMD_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT_FOR_UI.c_str(),
         &UPSController::cmdGetUPSOutputDelayTimeGrayoutForUI},
        {CMD_GET_UPS_COLD_START_GRAYOUT_FOR_UI.c_str(),
         &UPSController::cmdGetUPSColdStartGrayoutForUI},
        {CMD_GET_COMPORT_LIST_FOR_UI.c_str(), &UPSController::cmdGetComportListForUI},
        {CMD_SET_UPS_BATTERY_TEST_FOR_UI.c_str(), &UPSController::cmdSetUPSBatteryTestForUI},
        {CMD_SET_UPS_SENSITIVITY_FOR_UI.c_str(), &UPSController::cmdSetUPSSensitivityForUI},
        {CMD_SET_UPS_BATTERY_CHANGE_INFO_FOR_UI.c_str(),
         &UPSController::cmdSetUPSBatteryChangeInfoForUI},
        {CMD_SET_UPS_REBOOT_INFO_FOR_UI.c_str(), &UPSController::cmdSetUPSRebootInfoForUI},
        {CMD_SET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI.c_str(),
         &UPSController::cmdSetUPSOutputDelayTimeInfoForUI},
        {CMD_SET_UPS_COLD_START_INFO_FOR_UI.c_str(), &UPSController::cmdSetUPSColdStartInfoForUI},
        {CMD_SEND_UPS_RAW_COMMAND_FOR_UI.c_str(), &UPSController::cmdSendUPSRawCommandForUI},
        {CMD_GET_AVAILABLE_PORT_FOR_UI.c_str(), &UPSController::cmdGetAvailablePortForUI},
        {CMD_SET_COMPORT_FOR_UI.c_str(), &UPSController::cmdSetComportForUI},
        {CMD_DELETE_COMPORT_FOR_UI.c_str(), &UPSController::cmdDeleteComportForUI},
        {CMD_AUTO_SEARCH_COMPORT_FOR_UI.c_str(), &UPSController::cmdAutoSearchComportForUI},
        {CMD_GET_SETTING_SYNC_PRIORITY.c_str(), &UPSController::cmdGetSettingSyncPriorityForUI},
        {CMD_SET_SETTING_SYNC_PRIORITY.c_str(), &UPSController::cmdSetSettingSyncPriorityForUI},
        {CMD_GET_ENABLED_UPS_BUZZER_FOR_UI.c_str(), &UPSController::cmdGetEnabledUPSBuzzerForUI},
        {CMD_SET_BUZZER_FOR_UI.c_str(), &UPSController::cmdSetBuzzerForUI},
        {CMD_EXEC_BUZZER_TEST_FOR_UI.c_str(), &UPSController::cmdExecBuzzerTestForUI},
        {CMD_EXEC_SELF_TEST_FOR_UI.c_str(), &UPSController::cmdExecSelfTestForUI},
        {CMD_GET_SELF_TEST_RESULT_FOR_UI.c_str(), &UPSController::cmdGetSelfTestResultForUI},
        {CMD_GET_OUTPUT_B_STATE_FOR_UI.c_str(), &UPSController::cmdGetOutputBStateForUI},
        {CMD_START_OUTPUT_B_CONTROL_FOR_UI.c_str(), &UPSController::cmdStartOutputBControlForUI},
        {CMD_STOP_OUTPUT_B_CONTROL_FOR_UI.c_str(), &UPSController::cmdStopOutputBControlForUI},
        {CMD_GET_OUTPUT_C_STATE_FOR_UI.c_str(), &UPSController::cmdGetOutputCStateForUI},
        {CMD_START_OUTPUT_C_CONTROL_FOR_UI.c_str(), &UPSController::cmdStartOutputCControlForUI},
        {CMD_STOP_OUTPUT_C_CONTROL_FOR_UI.c_str(), &UPSController::cmdStopOutputCControlForUI},
        {CMD_SET_DATALOG_TERM.c_str(), &UPSController::cmdSetDataLogTermForUI},
        {CMD_GET_DATALOG_TERM.c_str(), &UPSController::cmdGetDataLogTermForUI},
        {CMD_GET_DATALOG_DEFAULT_TERM.c_str(), &UPSController::cmdGetDataLogDefaultTermForUI},
        {CMD_SET_MAX_BACKUP_TIME.c_str(), &UPSController::cmdSetMaxBackupTimeForUI},
        {CMD_GET_MAX_BACKUP_TIME.c_str(), &UPSController::cmdGetMaxBackupTimeForUI},
        {CMD_GET_MAX_BACKUP_TIME_DEFAULT.c_str(), &UPSController::cmdGetMaxBackupTimeDefaultForUI},
        {CMD_SET_SHUTDOWN_EXEC_TIME.c_str(), &UPSController::cmdSetShutdownExecTime},
        {CMD_GET_UPS_INFO_FOR_TRAYICON.c_str(), &UPSController::cmdGetUpsInfoForTrayicon},
        {CMD_GET_UPS_EVENT.c_str(), &UPSController::cmdGetUpsEventForTrayicon},
        {CMD_RECORD_DATA_LOG.c_str(), &UPSController::cmdRecordDataLog},
        {CMD_OBSERVE_UPS_STATUS.c_str(), &UPSController::cmdObserveUpsStatus},
        {CMD_CHECK_UPS_TEST_STATUS.c_str(), &UPSController::cmdCheckUpsTestStatus},
        {CMD_SYNC_UPS_SETTING.c_str(), &UPSController::cmdSyncUpsSetting},
        {CMD_GET_COMSEARCH_TYPE.c_str(), &UPSController::cmdGetComSearchType},
        {CMD_SET_COMSEARCH_TYPE.c_str(), &UPSController::cmdSetComSearchType},
        {nullptr, nullptr},
    };
    // Rows hold the c_str() of the command constants, so those strings must stay unchanged while
    // the table is in use. Dispatch gets a pointer without a count; the null row at the end is
    // what limits the search, and new rows belong in front of it.
    return table;
}

// Entry point for bus messages. Data log commands are answered by the data log and do not touch
// m_reply; the rest goes through the table, whose handlers leave their answer in m_reply. That
// member is shared, so table commands must be handled one at a time.
CommunicationData UPSController::receive(CommunicationData message)
{
    // The data log's commands read its day files on the data log's own
    // thread and touch nothing else of the controller: they may also come
    // from another thread (the log output's collection).
    if (DataLog::IsCommand(message.getMessage())) {
        // The data log is created late in init and deleted in the destructor; outside that span
        // its commands are answered as unknown.
        if (!m_dataLog)
            return CommunicationData("UNKNOWN_COMMAND");
        return CommunicationData(
            m_dataLog->Serve(message.getMessage(), [this](const std::string &answer) {
                // The output log is told when the delete succeeded, recognised by the exact answer
                // text. A change of that text in the data log has to be made here as well.
                if (answer == "RES_DELETE_ALL_DATALOG{0}")
                    sendNotifyDeleteALLDataLog();
            }));
    }
    // Emptied first, so that an answer left by the previous command cannot pass for the answer to
    // this one.
    m_reply = CommunicationData();
    const int rc = Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    // A handler may fail and still have an answer: execSetComSearchType returns -1 and has set its
    // reply, which must reach the caller. The unknown-command text is for messages that left no
    // answer at all.
    if (rc != 0 && m_reply.getMessage().empty())
        m_reply = CommunicationData("UNKNOWN_COMMAND");
    return m_reply;
}

// Sends a message and waits for the answer. A bus failure is turned into the text "Error" instead
// of an exception, so callers can treat it like a refused command; convTimerHandle, for example,
// reads it as handle 0.
std::string UPSController::call(std::string to, std::string message)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData reply;
    const int rc = m_bus->call(m_address, builder.createAddress(),
                               CommunicationData(std::move(message)), &reply);
    return rc < 0 ? std::string("Error") : reply.getMessage();
}

// Builds an order to deliver a command to target after a delay in milliseconds. The command is
// encoded because it can contain brackets and commas of its own and has to travel as a single
// argument.
std::string UPSController::setRetardText(const std::string &target, long long delayMs,
                                         const std::string &command) const
{
    return "SET_RETARD(" + target + "," + std::to_string(delayMs) + "," +
           EscapeSequence::encode(command) + ")";
}

// The static handlers from here on are adapters: Dispatch hands back the controller as context and
// the parsed arguments as values, and the adapter forwards them to the member function. The
// indices follow the order of the arguments in the command's format text, so a changed format
// needs a changed adapter.
int UPSController::cmdGetUPSInfoForRemoteAgent(message_header *, parameter *, void *context)
{
    return self(context)->execGetUPSInfoForRemoteAgent();
}

int UPSController::cmdNotifyShutdown(message_header *, parameter *values, void *context)
{
    return self(context)->execNotifyShutdown(values[0].value.number);
}

int UPSController::cmdExecUPSUserShutdownForShutdown(message_header *, parameter *values,
                                                     void *context)
{
    return self(context)->execUPSUserShutdownForShutdown(
        values[0].value.number, values[1].value.number, values[2].value.number);
}

int UPSController::cmdExecUPSACFailShutdonwForShutdown(message_header *, parameter *values,
                                                       void *context)
{
    return self(context)->execUPSACFailShutdonwForShutdown(
        values[0].value.number, values[1].value.number, values[2].value.number);
}

int UPSController::cmdExecUPSAbnormalShutdownForShutdown(message_header *, parameter *values,
                                                         void *context)
{
    return self(context)->execUPSAbnormalShutdownForShutdown(
        values[0].value.number, values[1].value.number, values[2].value.number);
}

int UPSController::cmdExecUPSUrgencyShutdownForShutdown(message_header *, parameter *values,
                                                        void *context)
{
    return self(context)->execUPSUrgencyShutdownForShutdown(
        values[0].value.number, values[1].value.number, values[2].value.number);
}

int UPSController::cmdExecUPSScheduleShutdownForShutdown(message_header *, parameter *values,
                                                         void *context)
{
    // Five arguments here, three in the other shutdown orders: the restart choice and its time
    // come first, then the delays of outlets A, B and C.
    return self(context)->execUPSScheduleShutdownForShutdown(
        values[0].value.number, values[1].value.number, values[2].value.number,
        values[3].value.number, values[4].value.number);
}

int UPSController::cmdExecUPSOutletBShutdown(message_header *, parameter *values, void *context)
{
    return self(context)->execExecUPSOutletBShutdown(values[0].value.number);
}

int UPSController::cmdExecUPSOutletCShutdown(message_header *, parameter *values, void *context)
{
    return self(context)->execExecUPSOutletCShutdown(values[0].value.number);
}

int UPSController::cmdExecUPSShutdownCancelForShutdown(message_header *, parameter *, void *context)
{
    return self(context)->execUPSShutdownCancelForShutdown();
}

int UPSController::cmdSetShutdownExecTime(message_header *, parameter *values, void *context)
{
    return self(context)->execSetShutdownExecTime(values[0].value.number);
}

int UPSController::cmdGetUpsInfoForTrayicon(message_header *, parameter *, void *context)
{
    return self(context)->execGetUpsInfoForTrayicon();
}

int UPSController::cmdGetUpsEventForTrayicon(message_header *, parameter *, void *context)
{
    return self(context)->execGetUpsEventForTrayicon();
}

int UPSController::cmdRecordDataLog(message_header *, parameter *, void *context)
{
    return self(context)->execRecordDataLog();
}

int UPSController::cmdObserveUpsStatus(message_header *, parameter *, void *context)
{
    return self(context)->execObserveUpsStatus();
}

int UPSController::cmdCheckUpsTestStatus(message_header *, parameter *values, void *context)
{
    return self(context)->execCheckUpsTestStatus(values[0].value.number);
}

int UPSController::cmdSyncUpsSetting(message_header *, parameter *, void *context)
{
    return self(context)->execSyncUpsSetting();
}

int UPSController::cmdGetComSearchType(message_header *, parameter *, void *context)
{
    return self(context)->execGetComSearchType();
}

int UPSController::cmdSetComSearchType(message_header *, parameter *values, void *context)
{
    return self(context)->execSetComSearchType(values[0].value.number);
}

// ---- periodic work ----

void UPSController::saveRetardTimer()
{
    // The periods are copied here and used from the copies. A later change of the two parameters
    // has no effect on the timers until this method runs again.
    m_observePeriod = convToInt(paramValue(UPS_PARAM_DATA_OBSERVE_TIMER_VALUE));
    m_syncPeriod = convToInt(paramValue(UPS_PARAM_DATA_SYNC_TIMER_VALUE));
}

void UPSController::setObserveUpsTimer()
{
    // Orders one delayed message, not a repeating one. execObserveUpsStatus calls this again when
    // it is done, and that is what keeps the observation going.
    call(ADDR_KEY_RETARDER_CTRL,
         setRetardText(ADDR_KEY_UPS_CTRL, m_observePeriod, CMD_OBSERVE_UPS_STATUS));
}

void UPSController::setSyncUpsSettingTimer()
{
    call(ADDR_KEY_RETARDER_CTRL,
         setRetardText(ADDR_KEY_UPS_CTRL, m_syncPeriod, CMD_SYNC_UPS_SETTING));
}

// One link of the sync chain. While a shutdown is under way m_syncEnabled is false and the method
// returns without ordering the next message, which ends the chain; execNotifyShutdown starts it
// again when the shutdown is over.
int UPSController::execSyncUpsSetting()
{
    if (!m_syncEnabled)
        return 0;
    // Without a connected UPS there is nothing to compare, but the chain goes on, so syncing
    // resumes by itself after a reconnection.
    if (m_dll.getUpsConnectNum() != 0) {
        SyncUpsSetting();
        updateBatteryInfo(false);
    }
    setSyncUpsSettingTimer();
    return 0;
}

// Creates the timer without starting it and keeps its handle for the start, stop and update calls.
// The timer control takes milliseconds, so an interval of 60 seconds is sent as 60000.
void UPSController::ceateDataLogTimer(long long seconds)
{
    const std::string reply =
        call(ADDR_KEY_TIMER_CTRL, "CREATE_TIMER_ACTION(" + ADDR_KEY_UPS_CTRL + "," +
                                      std::to_string(seconds * 1000) + ",\"" +
                                      CMD_NAME_RECORD_DATA_LOG + "\",\"\")");
    m_dataLogTimerHandle = convTimerHandle(reply);
}

// Reads the handle from the answer to the create order. 0 stands for "no timer" throughout: a
// failed call, an unreadable text or a number out of range ends there, and the start, stop and
// update methods then do nothing and return false.
unsigned long long UPSController::convTimerHandle(const std::string &text)
{
    try {
        // stoull would take a minus sign and wrap it into a huge handle.
        const size_t first = text.find_first_not_of(" \t\n");
        // std::stoull would read "-1" as 18446744073709551615, which is not 0 and would be taken
        // for a valid handle. The throw leads to the same handler as the errors of stoull itself.
        if (first != std::string::npos && text[first] == '-')
            throw std::invalid_argument("negative handle");
        return std::stoull(text, nullptr, 10);
    } catch (const std::exception &error) {
        std::cout << " Convert TimerHandle Error [" << text << "] : " << error.what() << std::endl;
        return 0;
    }
}

bool UPSController::startDataLogTimer()
{
    if (m_dataLogTimerHandle == 0)
        return false;
    return call(ADDR_KEY_TIMER_CTRL, "START_TIMER_ACTION(" + std::to_string(m_dataLogTimerHandle) +
                                         ")") == STR_RESPONCE_SUCCESS;
}

bool UPSController::stopDataLogTimer()
{
    if (m_dataLogTimerHandle == 0)
        return false;
    return call(ADDR_KEY_TIMER_CTRL, "STOP_TIMER_ACTION(" + std::to_string(m_dataLogTimerHandle) +
                                         ")") == STR_RESPONCE_SUCCESS;
}

// Changes the interval of the existing timer and leaves it stopped. The caller has to follow with
// startDataLogTimer, or recording ends; both callers do.
bool UPSController::setDataLogTimer(long long seconds)
{
    if (m_dataLogTimerHandle == 0)
        return false;
    stopDataLogTimer();
    return call(ADDR_KEY_TIMER_CTRL,
                "UPDATE_ACTION_DATA(" + std::to_string(m_dataLogTimerHandle) + "," +
                    ADDR_KEY_UPS_CTRL + "," + std::to_string(seconds * 1000) + ",\"" +
                    CMD_NAME_RECORD_DATA_LOG + "\",\"\")") == STR_RESPONCE_SUCCESS;
}

// Chooses the interval by the cached state, without asking the UPS. In other states, a running
// self-test for example, the present interval is returned, so callers see no change and do not
// touch the timer.
int UPSController::getDataLogRecordPeriod()
{
    const int state = m_dll.getCacheUpsStatusCnvUI();
    if (state == UI_STATE_ON_BATTERY)
        return getDataLogRecordIntBack();
    if (state == UI_STATE_ON_LINE)
        return getDataLogRecordIntNormal();
    return m_dataLogPeriod;
}

// Updates the timer when the interval has changed and starts it in any case. execRecordDataLog
// ends with this call, so a change between mains and battery operation takes effect with the next
// record at the latest.
bool UPSController::setDataLogRecoedTimer()
{
    const int period = getDataLogRecordPeriod();
    if (period != m_dataLogPeriod) {
        m_dataLogPeriod = period;
        setDataLogTimer(period);
    }
    return startDataLogTimer();
}

int UPSController::getDataLogRecordTerm()
{
    return convToInt(paramValue(UPS_PARAM_DATA_LOG_RECODE_TERM));
}

int UPSController::getDataLogRecordIntNormal()
{
    return convToInt(paramValue(UPS_PARAM_DATA_LOG_RECODE_INT_NORMAL));
}

int UPSController::getDataLogRecordIntBack()
{
    return convToInt(paramValue(UPS_PARAM_DATA_LOG_RECODE_INT_BACK));
}

int UPSController::getDefaultDataLogRecordTerm()
{
    return convToInt(defaultValue(UPS_DEFAULT_PARAM_DATA_LOG_RECODE_TERM));
}

int UPSController::getDefaultDataLogRecordIntNormal()
{
    return convToInt(defaultValue(UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_NO));
}

int UPSController::getDefaultDataLogRecordIntBack()
{
    return convToInt(defaultValue(UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_BA));
}

// ---- settings access ----

std::string UPSController::paramValue(const std::string &key)
{
    return m_settings.getUPSParamValue(key);
}

std::string UPSController::defaultValue(const std::string &key)
{
    return m_settings.getUPSDefaultParamValue(key);
}

// Changes parameters in memory and in the file as one step. The changes are laid over a full copy
// of the group, so other keys keep their values. When the write is refused at once, memory gets
// the old group back, undo runs and the result is false; a later refusal is left to the rollback
// armed at the end.
bool UPSController::writeParam(const std::map<std::string, std::string> &changes,
                               const SaveRollback::Undo &undo)
{
    const UPSParameterSettings::Group old = m_settings.getUPSParam();
    UPSParameterSettings::Group values = old;
    for (const auto &change : changes)
        values[change.first] = change.second;
    // The mark is taken before the write, so that the rollback can tell which save belongs to this
    // change.
    const SaveRollback::Mark begun = m_paramRollback.begin();
    m_settings.setUPSParam(values);
    if (!m_settings.writeUPSParamFile()) {
        // Memory is restored before undo runs. An undo made by upsWriteBack reads the settings to
        // learn the previous values and would otherwise send the refused ones to the UPS again.
        m_settings.setUPSParam(old);
        if (undo)
            undo();
        return false;
    }
    // A save can be accepted now and fail later, when the queued write is carried out. The
    // rollback therefore gets a way to restore and save the old group, a test whether this
    // change's values are still the ones in memory, and the same undo. The test protects a newer
    // change from being overwritten by the old group.
    m_paramRollback.arm(
        begun,
        [this, old] {
            m_settings.setUPSParam(old);
            return m_settings.writeUPSParamFile();
        },
        [this, values] { return m_settings.getUPSParam() == values; }, undo);
    return true;
}

// Same steps as writeParam for the group of UPS settings, with a rollback of its own, so that a
// refused save of one group does not disturb the other.
bool UPSController::writeData(const std::map<std::string, std::string> &changes,
                              const SaveRollback::Undo &undo)
{
    const UPSParameterSettings::Group old = m_settings.getUPSData();
    UPSParameterSettings::Group values = old;
    for (const auto &change : changes)
        values[change.first] = change.second;
    const SaveRollback::Mark begun = m_dataRollback.begin();
    m_settings.setUPSData(values);
    if (!m_settings.writeUPSDataFile()) {
        m_settings.setUPSData(old);
        if (undo)
            undo();
        return false;
    }
    m_dataRollback.arm(
        begun,
        [this, old] {
            m_settings.setUPSData(old);
            return m_settings.writeUPSDataFile();
        },
        [this, values] { return m_settings.getUPSData() == values; }, undo);
    return true;
}

// Makes the undo for a setting the UPS has already accepted while the agent's save can still fail.
// The numbers are not captured but read when the undo runs; by then the settings hold the previous
// values again. The result of write decides which of the two warnings is logged.
SaveRollback::Undo UPSController::upsWriteBack(const std::string &what, const std::string &id,
                                               std::vector<std::string> keys,
                                               std::function<int(const std::vector<int> &)> write)
{
    return [this, what, id, keys = std::move(keys), write = std::move(write)] {
        std::vector<int> numbers;
        bool numeric = true;
        for (const std::string &key : keys) {
            int number = 0;
            // After the first value that is not a number, isInteger is skipped, but a 0 is still
            // pushed. The vector thus keeps one entry per key; with numeric false it is not
            // written.
            numeric = numeric && isInteger(m_settings.getUPSDataValue(key), &number);
            numbers.push_back(number);
        }
        // Another UPS may have been connected meanwhile: it never had the value.
        if (numeric && m_dll.checkUpsID(id) && write(numbers) == 0) {
            qWarning("the UPS settings could not be saved; the UPS has the previous %s again",
                     what.c_str());
        } else {
            qWarning("the UPS settings could not be saved; the previous %s could not be written "
                     "back to the UPS, which keeps the values the disk refused",
                     what.c_str());
        }
    };
}

// Splits the comma list of ports. "COM1,COM3" gives two entries, an empty text none, and a
// trailing comma as in "COM1," adds nothing. An empty part in the middle is kept as an empty
// entry, and blanks are not trimmed.
std::vector<std::string> UPSController::getSearchCom()
{
    std::vector<std::string> ports;
    const std::string text = paramValue(UPS_PARAM_SEARCH_COM);
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            ports.push_back(text.substr(start));
            break;
        }
        ports.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return ports;
}

int UPSController::getKindOfComSearch()
{
    return convToInt(paramValue(UPS_PARAM_DATA_COMSEARCH_TYPE));
}

// Says who wins when agent and UPS differ: 0 means the UPS, other values the agent. A missing
// entry counts as 1 and not as the 0 that convToInt would give, so without a setting the agent's
// values win.
int UPSController::getSettingSyncPriority()
{
    const std::string text = paramValue(UPS_PARAM_DATA_SYNC_PRIORITY);
    return text.empty() ? 1 : convToInt(text);
}

int UPSController::getMaxBackupTime()
{
    return convToInt(paramValue(UPS_PARAM_DATA_MAX_BACKUP_TIME));
}

int UPSController::getCmdOnStartDelay()
{
    return convToInt(paramValue(UPS_PARAM_DATA_CMD_ON_START_DELAY));
}

// An empty entry is shown as the fixed default date, so callers get a date in either case and
// cannot tell an unset entry from one that holds that date.
std::string UPSController::getBatteryUsedStartDate()
{
    const std::string date = paramValue(UPS_PARAM_USED_START_DATE);
    return date.empty() ? UPS_PARAM_DEFALT_BATTERY_DATE : date;
}

std::string UPSController::getNextBatteryReplayceDate()
{
    const std::string date = paramValue(UPS_PARAM_NEXT_BATTERY_REPLACE_DATE);
    return date.empty() ? UPS_PARAM_DEFALT_BATTERY_DATE : date;
}

upsRebootInfo UPSController::getDefaultRebootInfo()
{
    return upsRebootInfo{defaultValue(UPS_DEFAULT_DATA_AUTO_REBOOT),
                         defaultValue(UPS_DEFAULT_DATA_DELAY_START),
                         defaultValue(UPS_DEFAULT_DATA_LOAD)};
}

int UPSController::getDefaultCmdOnStartDelay()
{
    return convToInt(defaultValue(UPS_DEFAULT_DATA_CMD_ON_START_DELAY));
}

upsOutputDelayInfo UPSController::getDefaultOutputDelayInfo()
{
    return upsOutputDelayInfo{defaultValue(UPS_DEFAULT_DATA_ON_DELAY_OUTLET_A),
                              defaultValue(UPS_DEFAULT_DATA_ON_DELAY_OUTLET_B),
                              defaultValue(UPS_DEFAULT_DATA_ON_DELAY_OUTLET_C)};
}

std::string UPSController::getDefaultColdStart()
{
    return defaultValue(UPS_DEFAULT_DATA_COLD_START);
}

void UPSController::getDefaultMaxBackupTime(int *normal, int *shortTime, int *longTime)
{
    *normal = convToInt(defaultValue(UPS_DEFAULT_DATA_MAX_BACKUP_TIME_NORMAL));
    *shortTime = convToInt(defaultValue(UPS_DEFAULT_DATA_MAX_BACKUP_TIME_SHORT));
    *longTime = convToInt(defaultValue(UPS_DEFAULT_DATA_MAX_BACKUP_TIME_LONG));
}

// Model for the setters that follow: store the value and, when it was stored, really changed and
// report is set, send a change event. The syncs on query pass report as false, because they
// announce the whole sync with a single event of their own.
bool UPSController::setBuzzerOnOff(const std::string &value, bool report,
                                   const SaveRollback::Undo &undo)
{
    // Mark first, old value second, write last. The mark must precede the save it refers to, and
    // writeData replaces the value in memory, after which the old one could no longer be compared.
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_BUZZER);
    const bool stored = writeData({{UPS_SET_DATA_BUZZER, value}}, undo);
    if (stored && report && old != value)
        sendChangeEvent(begun, 1048, m_dll.getEventLogMsg(1048, value));
    return stored;
}

bool UPSController::setBatteryTest(const std::string &value, bool report,
                                   const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_BATTERY_LIFE_TEST);
    const bool stored = writeData({{UPS_SET_DATA_BATTERY_LIFE_TEST, value}}, undo);
    if (stored && report && old != value)
        sendChangeEvent(begun, 1049, m_dll.getEventLogMsg(1049, value));
    return stored;
}

bool UPSController::setColdStart(const std::string &value, bool report,
                                 const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_COLD_START);
    const bool stored = writeData({{UPS_SET_DATA_COLD_START, value}}, undo);
    if (stored && report && old != value)
        sendChangeEvent(begun, 1112, m_dll.getEventLogMsg(1112, value));
    return stored;
}

bool UPSController::setBatteryReplace(const std::string &value, bool report,
                                      const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_BATTERY_REPLACE_DATE);
    const bool stored = writeData({{UPS_SET_DATA_BATTERY_REPLACE_DATE, value}}, undo);
    if (stored && report && old != value)
        sendChangeEvent(begun, 1039, m_dll.getEventLogMsg(1039, value));
    return stored;
}

// Both values are saved in one write, since the UPS takes them in one call too. A change of either
// gives one event that names both, such as "100/1".
bool UPSController::setSensitivity(const std::string &outputVoltage,
                                   const std::string &inputSensitivity, bool report,
                                   const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string oldVoltage = m_settings.getUPSDataValue(UPS_SET_DATA_OUTPUT_VOLTAGE);
    const std::string oldSensitivity = m_settings.getUPSDataValue(UPS_SET_DATA_INPUT_SENSITIVITY);
    const bool stored = writeData({{UPS_SET_DATA_OUTPUT_VOLTAGE, outputVoltage},
                                   {UPS_SET_DATA_INPUT_SENSITIVITY, inputSensitivity}},
                                  undo);
    if (stored && report && (oldVoltage != outputVoltage || oldSensitivity != inputSensitivity))
        sendChangeEvent(begun, 1057,
                        m_dll.getEventLogMsg(1057, outputVoltage + "/" + inputSensitivity));
    return stored;
}

// The three values are saved together but reported apart: a change of the delay alone sends event
// 1111 and neither 1014 nor 1114.
bool UPSController::setRebootInfo(const std::string &autoReboot, const std::string &delayStart,
                                  const std::string &rebootBatteryLevel, bool report,
                                  const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string oldReboot = m_settings.getUPSDataValue(UPS_SET_DATA_AUTO_REBOOT);
    const std::string oldDelay = m_settings.getUPSDataValue(UPS_SET_DATA_DELAY_START);
    const std::string oldLevel = m_settings.getUPSDataValue(UPS_SET_DATA_REBOOT_BATTERY_LEVEL);
    const bool stored = writeData({{UPS_SET_DATA_AUTO_REBOOT, autoReboot},
                                   {UPS_SET_DATA_DELAY_START, delayStart},
                                   {UPS_SET_DATA_REBOOT_BATTERY_LEVEL, rebootBatteryLevel}},
                                  undo);
    if (stored && report) {
        if (oldReboot != autoReboot)
            sendChangeEvent(begun, 1014, m_dll.getEventLogMsg(1014, autoReboot));
        if (oldDelay != delayStart)
            sendChangeEvent(begun, 1111, m_dll.getEventLogMsg(1111, delayStart));
        if (oldLevel != rebootBatteryLevel)
            sendChangeEvent(begun, 1114, m_dll.getEventLogMsg(1114, rebootBatteryLevel));
    }
    return stored;
}

// Stores three delays in one write and reports them in one event that names the changed outlets
// alone. If A goes to 5 and C to 10 while B stays, the text is "A 5 C 10"; with no change the text
// stays empty and no event is sent.
bool UPSController::setOutputDelayInfo(const std::string &delayA, const std::string &delayB,
                                       const std::string &delayC, bool report,
                                       const SaveRollback::Undo &undo)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string oldA = m_settings.getUPSDataValue(UPS_SET_DATA_ON_A_DELAY);
    const std::string oldB = m_settings.getUPSDataValue(UPS_SET_DATA_ON_B_DELAY);
    const std::string oldC = m_settings.getUPSDataValue(UPS_SET_DATA_ON_C_DELAY);
    const bool stored = writeData({{UPS_SET_DATA_ON_A_DELAY, delayA},
                                   {UPS_SET_DATA_ON_B_DELAY, delayB},
                                   {UPS_SET_DATA_ON_C_DELAY, delayC}},
                                  undo);
    if (stored && report) {
        std::string text;
        const auto part = [&text](const char *letter, const std::string &value) {
            // The blank goes in front of a part when another precedes it, so the text has none at
            // either end.
            if (!text.empty())
                text += " ";
            text += std::string(letter) + " " + value;
        };
        if (oldA != delayA)
            part("A", delayA);
        if (oldB != delayB)
            part("B", delayB);
        if (oldC != delayC)
            part("C", delayC);
        if (!text.empty())
            sendChangeEvent(begun, 1012, m_dll.getEventLogMsg(1012, text));
    }
    return stored;
}

// The value picks the event: "1" gives 1053 and anything else 1054. No undo is passed, so a
// refused save restores the agent's settings and sends nothing to the UPS.
bool UPSController::setOutputBControl(const std::string &value)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_OUTLET_B);
    const bool stored = writeData({{UPS_SET_DATA_OUTLET_B, value}});
    if (stored && old != value) {
        const int id = value == "1" ? 1053 : 1054;
        sendChangeEvent(begun, id, m_dll.getEventLogMsg(id, ""));
    }
    return stored;
}

// Counterpart of setOutputBControl for outlet C, with events 1055 and 1056.
bool UPSController::setOutputCControl(const std::string &value)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = m_settings.getUPSDataValue(UPS_SET_DATA_OUTLET_C);
    const bool stored = writeData({{UPS_SET_DATA_OUTLET_C, value}});
    if (stored && old != value) {
        const int id = value == "1" ? 1055 : 1056;
        sendChangeEvent(begun, id, m_dll.getEventLogMsg(id, ""));
    }
    return stored;
}

// Stores the whole port list as one text, replacing the former list. Clearing it is reported as
// 1023, setting it as 1022; storing the same text again is not reported.
bool UPSController::setSearchCom(const std::string &value)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = paramValue(UPS_PARAM_SEARCH_COM);
    const bool stored = writeParam({{UPS_PARAM_SEARCH_COM, value}});
    if (stored && old != value) {
        const int id = value.empty() ? 1023 : 1022;
        sendChangeEvent(begun, id, m_dll.getEventLogMsg(id, value));
    }
    return stored;
}

bool UPSController::setMaxBackupTime(const std::string &value)
{
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = paramValue(UPS_PARAM_DATA_MAX_BACKUP_TIME);
    const bool stored = writeParam({{UPS_PARAM_DATA_MAX_BACKUP_TIME, value}});
    if (stored && old != value)
        sendChangeEvent(begun, 1110, m_dll.getEventLogMsg(1110, value));
    return stored;
}

bool UPSController::setCmdOnStartDelay(const std::string &value)
{
    // The delay in force, an empty key's 0 included, is kept as stored.
    if (convToString(getCmdOnStartDelay()) == value)
        return true;
    // Reached when the delay in force really changes. With an empty key, "0" has already returned
    // above and the key stays empty, while "5" gets here and is written.
    const AfterSave::Mark begun = AfterSave::begin();
    const std::string old = paramValue(UPS_PARAM_DATA_CMD_ON_START_DELAY);
    const bool stored = writeParam({{UPS_PARAM_DATA_CMD_ON_START_DELAY, value}});
    if (stored && old != value)
        sendChangeEvent(begun, 1113, m_dll.getEventLogMsg(1113, value));
    return stored;
}

bool UPSController::setKindOfComSearch(const std::string &value)
{
    return writeParam({{UPS_PARAM_DATA_COMSEARCH_TYPE, value}});
}

bool UPSController::setSettingSyncPriority(const std::string &value)
{
    return writeParam({{UPS_PARAM_DATA_SYNC_PRIORITY, value}});
}

bool UPSController::setUPSInstration(const std::string &value, const SaveRollback::Undo &undo)
{
    return writeParam({{UPS_PARAM_USED_START_DATE, value}}, undo);
}

bool UPSController::setNextBatteryReplaceDate(const std::string &value)
{
    // An empty key reads as the unset date: that date leaves it empty.
    if (getNextBatteryReplayceDate() == value)
        return true;
    return writeParam({{UPS_PARAM_NEXT_BATTERY_REPLACE_DATE, value}});
}

// Takes both battery dates from the device layer into the agent's files: the replacement date into
// the UPS data, the installation date into the parameters. The result is true when both were
// stored.
bool UPSController::updateBatteryInfo(bool report, const SaveRollback::Undo &undo)
{
    const upsBatteryChangeInfo info = m_dll.getBatteryChangeInfo();
    // When this save fails and an undo was given, the undo has run already and the dates in info
    // are no longer those of the UPS, so storing the installation date would bring back a
    // withdrawn value. Without an undo nothing was withdrawn, and the second date is still worth
    // storing.
    const bool replaceStored = setBatteryReplace(info.replaceDate, report, undo);
    // The UPS holds its previous dates again then: so does the agent.
    if (!replaceStored && undo)
        return false;
    // The setter stands on the left of the && so that it runs even when the first save failed.
    return setUPSInstration(info.installationDate, undo) && replaceStored;
}

// ---- what the UPS has ----

bool UPSController::upsReadsSetting(const std::string &key)
{
    // The device layer reads a missing buzzer as "2" and missing start-delay and
    // battery-level values as "0"; those must not reach the agent's copy.
    if (key == UPS_SET_DATA_BUZZER)
        return !m_dll.getBuzzerSettingList().empty();
    // An enable value of "1" means that the connected UPS has the setting; otherwise its reading
    // is a filler and not a value.
    if (key == UPS_SET_DATA_DELAY_START)
        return m_dll.getRebootInfoEnable().delayStart == "1";
    if (key == UPS_SET_DATA_REBOOT_BATTERY_LEVEL)
        return m_dll.getRebootInfoEnable().rebootBatteryLevel == "1";
    // For the remaining keys no filler has to be caught here; the passes that use this method
    // treat an empty UPS value as absent.
    return true;
}

// Tells whether a write makes sense for the connected UPS. It covers more keys than
// upsReadsSetting, because a setting can be readable and still not changeable. Keys not listed
// here count as writable, so a new setting with an enable value needs its own line.
bool UPSController::upsWritesSetting(const std::string &key)
{
    if (key == UPS_SET_DATA_BUZZER)
        return !m_dll.getBuzzerSettingList().empty();
    if (key == UPS_SET_DATA_BATTERY_LIFE_TEST)
        return m_dll.getBatteryTestEnable() == "1";
    if (key == UPS_SET_DATA_AUTO_REBOOT)
        return m_dll.getRebootInfoEnable().autoReboot == "1";
    if (key == UPS_SET_DATA_DELAY_START)
        return m_dll.getRebootInfoEnable().delayStart == "1";
    if (key == UPS_SET_DATA_REBOOT_BATTERY_LEVEL)
        return m_dll.getRebootInfoEnable().rebootBatteryLevel == "1";
    if (key == UPS_SET_DATA_ON_A_DELAY)
        return m_dll.getOutputDelayInfoEnable().onADelay == "1";
    if (key == UPS_SET_DATA_ON_B_DELAY)
        return m_dll.getOutputDelayInfoEnable().onBDelay == "1";
    if (key == UPS_SET_DATA_ON_C_DELAY)
        return m_dll.getOutputDelayInfoEnable().onCDelay == "1";
    if (key == UPS_SET_DATA_COLD_START)
        return m_dll.getColdStartEnable() == "1";
    // Output voltage and input sensitivity: the device layer checks them itself.
    return true;
}

// Gate for values on their way from the settings file to the UPS, where they travel as int. A text
// such as "abc" is logged and withheld; read with convToInt it would be sent as 0.
bool UPSController::numberToWrite(const std::string &label, const std::string &text, int *value)
{
    if (isInteger(text, value))
        return true;
    logInfo("[SYNC] " + label + " : APP:" + text + " is not a number, not written to the UPS");
    return false;
}

// ---- settings synchronisation ----

namespace {

// One row of the full synchronisation: the agent key and where its UPS value is.
struct SyncRow
{
    // A pointer to the key constant, not a copy of its text. The table can then be filled in
    // without reading strings that another source file may not have initialised yet.
    const std::string *key;
    // Pointer to the member of the comparison record that holds the UPS's value for the key;
    // applied as ups.*row.ups.
    std::string upsComparisionData::*ups;
    // fill lets setBlankUPSData take the UPS's value for a key the agent has empty; toAgent lets
    // setUPSDataToAgentData overwrite a differing value. A row with both false is skipped by both
    // passes.
    bool fill;
    bool toAgent;
};

// The replacement date and the two outlet states stay out of both passes. The date reaches the
// agent through updateBatteryInfo instead. Writing to the UPS does not use this table:
// setAgentDataToUPS names its settings one by one, so a new setting has to be added there too.
const SyncRow kSyncRows[] = {
    {&UPS_SET_DATA_BUZZER, &upsComparisionData::buzzer, true, true},
    {&UPS_SET_DATA_BATTERY_LIFE_TEST, &upsComparisionData::batteryLifeTest, true, true},
    {&UPS_SET_DATA_OUTPUT_VOLTAGE, &upsComparisionData::outputVoltage, true, true},
    {&UPS_SET_DATA_INPUT_SENSITIVITY, &upsComparisionData::inputSensitivity, true, true},
    {&UPS_SET_DATA_BATTERY_REPLACE_DATE, &upsComparisionData::batteryReplace, false, false},
    {&UPS_SET_DATA_AUTO_REBOOT, &upsComparisionData::autoReboot, true, true},
    {&UPS_SET_DATA_DELAY_START, &upsComparisionData::delayStart, true, true},
    {&UPS_SET_DATA_REBOOT_BATTERY_LEVEL, &upsComparisionData::rebootBatteryLevel, true, true},
    {&UPS_SET_DATA_ON_A_DELAY, &upsComparisionData::onADelay, true, true},
    {&UPS_SET_DATA_ON_B_DELAY, &upsComparisionData::onBDelay, true, true},
    {&UPS_SET_DATA_ON_C_DELAY, &upsComparisionData::onCDelay, true, true},
    {&UPS_SET_DATA_COLD_START, &upsComparisionData::coldStart, true, true},
    {&UPS_SET_DATA_OUTLET_B, &upsComparisionData::outletBControl, false, false},
    {&UPS_SET_DATA_OUTLET_C, &upsComparisionData::outletCControl, false, false},
};

} // namespace

// Decides whether a newly connected UPS needs a full sync. With a usable serial number the answer
// is yes when it differs from the stored one, that is, for another UPS. It must run before
// setConnectInfo stores the new serial number, or the two would be equal.
bool UPSController::CheckSyncUPSSetting(const upsConnectInfo &info)
{
    const upsConnectInfo saved = getConnectInfo();
    bool result;
    if (m_dll.isValidSerialNumber()) {
        result = saved.serial != info.serial;
    } else if (m_firstCheckPending) {
        // Without a usable serial number the UPS cannot be told from another. The first such
        // connection after the start is taken for the known UPS, later ones for a possible
        // exchange, and these are synced.
        m_firstCheckPending = false;
        result = false;
    } else {
        result = true;
    }
    qInfo("UPSController::CheckSyncUPSSetting : %s", result ? "true" : "false");
    return result;
}

// Blanks are filled first, so that a setting the agent has never held takes the UPS's value
// whichever side has priority. Then one side is copied to the other, and the matching event is
// sent when something was really changed.
void UPSController::SyncUpsSetting()
{
    setBlankUPSData();
    if (getSettingSyncPriority() != 0) {
        if (setAgentDataToUPS())
            sendEventLog(1122, m_dll.getEventLogMsg(1122, ""));
    } else {
        if (setUPSDataToAgentData())
            sendEventLog(1123, m_dll.getEventLogMsg(1123, ""));
    }
}

// Completes the agent's copy without overwriting anything: a value is taken when the row allows
// it, the UPS really has the setting and the agent's entry is empty. The group is saved even when
// nothing was filled.
void UPSController::setBlankUPSData()
{
    auto data = m_settings.getUPSData();
    const upsComparisionData ups = m_dll.getUPSComparisionData();
    for (const SyncRow &row : kSyncRows) {
        if (!row.fill || !upsReadsSetting(*row.key))
            continue;
        std::string &value = data[*row.key];
        if (value.empty())
            value = ups.*row.ups;
    }
    m_settings.setUPSData(data);
    m_settings.writeUPSDataFile();
}

// Copies the UPS's values over differing ones of the agent and returns whether one changed, which
// decides about the event. An empty UPS value means nothing was read, so it leaves the agent's
// value alone.
bool UPSController::setUPSDataToAgentData()
{
    auto data = m_settings.getUPSData();
    const upsComparisionData ups = m_dll.getUPSComparisionData();
    bool changed = false;
    for (const SyncRow &row : kSyncRows) {
        if (!row.toAgent || !upsReadsSetting(*row.key))
            continue;
        const std::string &upsValue = ups.*row.ups;
        std::string &value = data[*row.key];
        if (!upsValue.empty() && upsValue != value) {
            value = upsValue;
            changed = true;
        }
    }
    m_settings.setUPSData(data);
    m_settings.writeUPSDataFile();
    return changed;
}

// Sends the agent's differing values to the UPS. Both sides are read once at the start, so the
// comparisons do not see the writes made along the way. The result is true as soon as one write
// was accepted, even if others were refused.
bool UPSController::setAgentDataToUPS()
{
    auto data = m_settings.getUPSData();
    const upsComparisionData ups = m_dll.getUPSComparisionData();
    bool written = false;
    // An empty text on either side is no difference: the agent has nothing to send, or the UPS has
    // no such value. The comparison is by text, so "05" and "5" differ and lead to a write.
    const auto differs = [](const std::string &app, const std::string &upsValue) {
        return !app.empty() && !upsValue.empty() && app != upsValue;
    };
    // Writes one setting; only a write the UPS accepted counts.
    const auto single = [&](const std::string &key, const std::string &upsValue,
                            int (UPSDllUtils::*setter)(int)) {
        const std::string &app = data[key];
        if (!differs(app, upsValue) || !upsWritesSetting(key))
            return;
        int number = 0;
        // Runs after the checks for difference and support, so an unreadable value is logged when
        // it would actually have been written.
        if (!numberToWrite(key, app, &number))
            return;
        // The device layer's setters return 0 for success. A refusal is logged and the remaining
        // settings are still tried.
        if ((m_dll.*setter)(number) == 0)
            written = true;
        else
            logInfo("[SYNC] " + key + " : the UPS refused " + app);
    };

    single(UPS_SET_DATA_BUZZER, ups.buzzer, &UPSDllUtils::setBuzzerOnOff);
    single(UPS_SET_DATA_BATTERY_LIFE_TEST, ups.batteryLifeTest, &UPSDllUtils::setBatteryTest);

    // Voltage and sensitivity cannot use the helper above, because one call writes both. A
    // difference in either starts the write, and the other value has to be supplied as well.
    const std::string &appVoltage = data[UPS_SET_DATA_OUTPUT_VOLTAGE];
    const std::string &appSensitivity = data[UPS_SET_DATA_INPUT_SENSITIVITY];
    if (differs(appVoltage, ups.outputVoltage) || differs(appSensitivity, ups.inputSensitivity)) {
        // The call writes both values; one the agent does not hold as a number
        // keeps the UPS's own.
        int voltage = 0;
        // With agent values "" and "1" against "100" and "0" of the UPS, the empty voltage is no
        // difference, so 100 is taken from the UPS and setSensitivity(100, 1) is sent. With "abc"
        // instead of "" the voltage differs but is not a number, and nothing is written.
        int sensitivity = 0;
        const bool voltageOk =
            isInteger(appVoltage, &voltage) ||
            (!differs(appVoltage, ups.outputVoltage) && isInteger(ups.outputVoltage, &voltage));
        const bool sensitivityOk = isInteger(appSensitivity, &sensitivity) ||
                                   (!differs(appSensitivity, ups.inputSensitivity) &&
                                    isInteger(ups.inputSensitivity, &sensitivity));
        if (!voltageOk || !sensitivityOk) {
            logInfo("[SYNC] Sensitivity : APP:" + appVoltage + "/" + appSensitivity +
                    " is not a number, not written to the UPS");
        } else if (m_dll.setSensitivity(voltage, sensitivity) == 0) {
            written = true;
        } else {
            logInfo("[SYNC] Sensitivity : the UPS refused " + appVoltage + "/" + appSensitivity);
        }
    }

    // The reboot values and outlet delays go out one by one here, unlike in the syncs on query, so
    // that one refused or unsupported value does not keep the others back.
    single(UPS_SET_DATA_AUTO_REBOOT, ups.autoReboot, &UPSDllUtils::setAutoReboot);
    single(UPS_SET_DATA_DELAY_START, ups.delayStart, &UPSDllUtils::setDelayStart);
    single(UPS_SET_DATA_REBOOT_BATTERY_LEVEL, ups.rebootBatteryLevel,
           &UPSDllUtils::setRebootBatteryLevelInfo);
    single(UPS_SET_DATA_ON_A_DELAY, ups.onADelay, &UPSDllUtils::setOnOutletADelayInfo);
    single(UPS_SET_DATA_ON_B_DELAY, ups.onBDelay, &UPSDllUtils::setOnOutletBDelayInfo);
    single(UPS_SET_DATA_ON_C_DELAY, ups.onCDelay, &UPSDllUtils::setOnOutletCDelayInfo);
    single(UPS_SET_DATA_COLD_START, ups.coldStart, &UPSDllUtils::setColdStart);
    return written;
}

// Uses the same two events as SyncUpsSetting: 1122 when the agent's values went to the UPS, 1123
// for the other direction.
void UPSController::sentSyncEventLog()
{
    const int id = getSettingSyncPriority() != 0 ? 1122 : 1123;
    sendEventLog(id, m_dll.getEventLogMsg(id, ""));
}

void UPSController::outputSyncLog(const std::string &name, int priority,
                                  const std::string &upsValue, const std::string &appValue,
                                  const std::string &resultValue)
{
    logInfo("[SYNC] " + name + " : Pri(" + std::to_string(priority) + ") UPS:" + upsValue +
            " APP:" + appValue + " --> Val:" + resultValue);
}

// ---- sync on query ----

bool UPSController::syncOnQuery(std::vector<QueryValue> &values,
                                const std::function<int(const std::vector<int> &)> &writeUps,
                                const std::function<void()> &storeUpsValues)
{
    // Settles one query's values between agent and UPS. The caller fills in the UPS side, and the
    // agent side is added here. The result says whether the sides differed, not whether the repair
    // worked. In a group of several values one difference is enough to write or store the whole
    // group.
    bool equal = true;
    for (QueryValue &value : values) {
        value.app = m_settings.getUPSDataValue(value.key);
        equal = equal && value.ups == value.app;
    }
    if (equal)
        return false;
    const int priority = getSettingSyncPriority();
    bool changed = false;
    if (priority != 0) {
        // The agent's values reach the UPS only as numbers, and only a write the
        // UPS accepted is announced.
        std::vector<int> numbers;
        bool numeric = true;
        for (const QueryValue &value : values) {
            int number = 0;
            // numberToWrite stands on the left of the &&, so it is called for the later values
            // even after a bad one and all unreadable values are logged.
            numeric = numberToWrite(value.label, value.app, &number) && numeric;
            // Pushed in the order of values, on which the callers' write functions rely when they
            // use n[0], n[1] and n[2].
            numbers.push_back(number);
        }
        // One unreadable value holds back the whole group, since the group goes to the UPS in one
        // call.
        changed = numeric && writeUps(numbers) == 0;
        if (numeric && !changed)
            logInfo(std::string("[SYNC] ") + values.front().label + " : the UPS refused the value");
    } else {
        // The UPS wins: its values replace the agent's. The store functions passed in suppress
        // their own change events, so the single sync event below does not come on top of others.
        storeUpsValues();
        changed = true;
    }
    if (changed)
        sentSyncEventLog();
    // Logged after any difference, including one whose write was refused; the last value in the
    // line is the one the priority prefers.
    for (const QueryValue &value : values)
        outputSyncLog(value.label, priority, value.ups, value.app,
                      priority != 0 ? value.app : value.ups);
    return true;
}

namespace {

// What a sync on query hands back: the agent's values, or the UPS's when they
// differ and the UPS wins.
template <typename Record>
Record queryResult(const Record &ups, const Record &app, bool differs, bool upsWins)
{
    // With the agent in front its value is returned even if the UPS refused the write. Without a
    // difference both records have the same content, so the agent's serves for that case.
    return differs && upsWins ? ups : app;
}

} // namespace

// Pattern of the sync getters: read the UPS's value, let syncOnQuery settle a difference, hand
// back the winning side. The agent field starts as "" and is filled by syncOnQuery. The lambdas
// use values by reference, which is fine because they are called before syncOnQuery returns.
bool UPSController::getBatteryTestSync(std::string *out)
{
    std::vector<QueryValue> values = {
        {"BatteryTest", UPS_SET_DATA_BATTERY_LIFE_TEST, m_dll.getBatteryTest(), ""}};
    const bool differs = syncOnQuery(
        values, [this](const std::vector<int> &n) { return m_dll.setBatteryTest(n[0]); },
        [&] { setBatteryTest(values[0].ups, false); });
    *out = queryResult(values[0].ups, values[0].app, differs, getSettingSyncPriority() == 0);
    return differs;
}

bool UPSController::getColdStartSync(std::string *out)
{
    std::vector<QueryValue> values = {
        {"ColdStart", UPS_SET_DATA_COLD_START, m_dll.getColdStart(), ""}};
    const bool differs = syncOnQuery(
        values, [this](const std::vector<int> &n) { return m_dll.setColdStart(n[0]); },
        [&] { setColdStart(values[0].ups, false); });
    *out = queryResult(values[0].ups, values[0].app, differs, getSettingSyncPriority() == 0);
    return differs;
}

bool UPSController::getBuzzerOnOffSync(std::string *out)
{
    std::vector<QueryValue> values = {{"Buzzer", UPS_SET_DATA_BUZZER, m_dll.getBuzzerOnOff(), ""}};
    const bool differs = syncOnQuery(
        values, [this](const std::vector<int> &n) { return m_dll.setBuzzerOnOff(n[0]); },
        [&] { setBuzzerOnOff(values[0].ups, false); });
    *out = queryResult(values[0].ups, values[0].app, differs, getSettingSyncPriority() == 0);
    return differs;
}

bool UPSController::getSensitivitySync(upsSensitivityInfo *out)
{
    // The order of the two rows fixes the meaning of n[0] as voltage and n[1] as sensitivity, and
    // of values[0] and values[1] further down. Rows and uses have to be changed together.
    const upsSensitivityInfo ups = m_dll.getSensitivity();
    std::vector<QueryValue> values = {
        {"Sensitivity(Output)", UPS_SET_DATA_OUTPUT_VOLTAGE, ups.outputVoltage, ""},
        {"Sensitivity(Input)", UPS_SET_DATA_INPUT_SENSITIVITY, ups.inputSensitivity, ""},
    };
    const bool differs = syncOnQuery(
        values, [this](const std::vector<int> &n) { return m_dll.setSensitivity(n[0], n[1]); },
        [&] { setSensitivity(ups.outputVoltage, ups.inputSensitivity, false); });
    const upsSensitivityInfo app{values[0].app, values[1].app};
    *out = queryResult(ups, app, differs, getSettingSyncPriority() == 0);
    return differs;
}

bool UPSController::getRebootInfoSync(upsRebootInfo *out)
{
    // Three values form one group here: if the start delay alone differs, all three are written to
    // the UPS or stored in the agent together.
    const upsRebootInfo ups = m_dll.getRebootInfo();
    std::vector<QueryValue> values = {
        {"Reboot(AutoReboot)", UPS_SET_DATA_AUTO_REBOOT, ups.autoReboot, ""},
        {"Reboot(DelayStart)", UPS_SET_DATA_DELAY_START, ups.delayStart, ""},
        {"Reboot(RebootBatLev)", UPS_SET_DATA_REBOOT_BATTERY_LEVEL, ups.rebootBatteryLevel, ""},
    };
    const bool differs = syncOnQuery(
        values, [this](const std::vector<int> &n) { return m_dll.setRebootInfo(n[0], n[1], n[2]); },
        [&] { setRebootInfo(ups.autoReboot, ups.delayStart, ups.rebootBatteryLevel, false); });
    const upsRebootInfo app{values[0].app, values[1].app, values[2].app};
    *out = queryResult(ups, app, differs, getSettingSyncPriority() == 0);
    return differs;
}

bool UPSController::getOutputDelayInfoSync(upsOutputDelayInfo *out)
{
    const upsOutputDelayInfo ups = m_dll.getOutputDelayInfo();
    std::vector<QueryValue> values = {
        {"OutputDelay(OutA)", UPS_SET_DATA_ON_A_DELAY, ups.onADelay, ""},
        {"OutputDelay(OutB)", UPS_SET_DATA_ON_B_DELAY, ups.onBDelay, ""},
        {"OutputDelay(OutC)", UPS_SET_DATA_ON_C_DELAY, ups.onCDelay, ""},
    };
    const bool differs = syncOnQuery(
        values,
        [this](const std::vector<int> &n) { return m_dll.setOutputDelayInfo(n[0], n[1], n[2]); },
        [&] { setOutputDelayInfo(ups.onADelay, ups.onBDelay, ups.onCDelay, false); });
    const upsOutputDelayInfo app{values[0].app, values[1].app, values[2].app};
    *out = queryResult(ups, app, differs, getSettingSyncPriority() == 0);
    return differs;
}

// ---- connection ----

void UPSController::initComSetting()
{
    // The settings object keeps only the keys the file holds with a usable
    // value, so a key missing from the hand-off wipes nothing. The file is put
    // aside only once its values are stored; otherwise the next start retries.
    if (!m_settings.readUPSComFile())
        return;
    // Collects the outcome of the separate saves. One failure keeps the hand-off file, and the
    // steps are repeated at the next start, which does no harm because they store the same values
    // again.
    bool stored = true;
    if (m_settings.hasUPSComValue(UPS_COM_DATA_KIND_OF_COMSEARCH))
        stored = setKindOfComSearch(m_settings.getUPSComValue(UPS_COM_DATA_KIND_OF_COMSEARCH));
    if (m_settings.hasUPSComValue(UPS_COM_DATA_PORT)) {
        const std::string port = m_settings.getUPSComValue(UPS_COM_DATA_PORT);
        // The setter stands in front of the && so that it runs after an earlier failure too. The
        // old list is cleared first; a hand-off with an empty port therefore leaves an empty list,
        // which is its meaning.
        stored = setSearchCom("") && stored;
        if (!port.empty())
            stored = setSearchCom(port) && stored;
    }
    if (stored)
        m_settings.deleteUPSComDataFile();
}

// Starts a search on the connect thread and returns 0 when it was started, otherwise -1. It does
// not wait for the UPS: the outcome arrives in notifyOpenResult. The early returns leave the
// connect status alone, so the next observation tries again.
int UPSController::openUpsAuto()
{
    const std::vector<std::string> coms = getSearchCom();
    logUtil("<<DBG>> openUpsAuto : start");
    if (m_terminating.load())
        return -1;
    if (!m_dll.checkDeviceList())
        return -1;
    // The search kind and the stored port list together decide which ports are tried. They may
    // change while the search runs, which is why the port found is checked again in
    // notifyOpenResult.
    const std::vector<std::string> ports = m_dll.getOpenPortList(getKindOfComSearch(), coms);
    if (ports.empty())
        return -1;
    int result = -1;
    if (m_connectThread) {
        logUtil("<<DBG>> openUpsAuto : call thread");
        // A UPS counting down to this agent's own stop keeps counting: the
        // shutdown relies on it, however long the OS takes to end the agent.
        const bool ownStopPending = m_stopOrder->ownCountdownMayRun(m_clock->nowMs());
        // False while a search is still running or after a stop request; the status is left alone
        // then. When the thread did start, setting the status afterwards is early enough, because
        // its result is queued and cannot be handled before this method returns.
        if (m_connectThread->startOpenUps(ports, ownStopPending)) {
            m_dll.setConnectStatus(UPS_CONNECT_OPENING);
            result = 0;
        }
    }
    logUtil("<<DBG>> openUpsAuto : end");
    return result;
}

// Closes a handle that is waiting between the two threads. Resetting the member makes a second
// call do nothing.
void UPSController::closeOpenedHandle()
{
    if (m_openedHandle != UPSDllUtils::INVALID_HANDLE) {
        m_dll.closeUPS(m_openedHandle);
        m_openedHandle = UPSDllUtils::INVALID_HANDLE;
    }
}

// First of the two connection steps, called when the search is over. It drops the port, notes a
// failure, or reports the UPS and passes the handle on to the data thread. Each way out sets a new
// connect status; without that the state would stay at opening and the observation would not
// search again.
void UPSController::notifyOpenResult(int result, int opened, unsigned long faultFlags)
{
    logUtil("<<DBG>> notifyOpenResult : start");
    const OpenUpsResult r = m_connectThread->getOpenUpsResult();
    // A shutdown that finished during the search, or a search setting changed meanwhile, makes the
    // port unwanted. No communication error is sent, because this UPS had not been reported as
    // connected.
    if (m_closeReserved || !checkConnectPort(r.port)) {
        reservedCloseUps(r.handle, false);
        logUtil("<<DBG>> notifyOpenResult : end(reservedclose)");
        return;
    }
    if (result != 0 || r.handle == UPSDllUtils::INVALID_HANDLE) {
        m_dll.setConnectStatus(UPS_CONNECT_NONE);
        m_dll.closeUPS();
        logUtil("<<DBG>> notifyOpenResult : end");
        return;
    }
    // Model and port are set before the event texts below are fetched.
    m_dll.setEventLogModelName(r.model, r.port);
    if (opened == 1) {
        sendEventLog(1002, m_dll.getEventLogMsg(1002, ""));
        // Cleared first, so that flags of an earlier opening are not carried on when this time
        // none were read.
        m_flagsAtOpen = 0;
        if (faultFlags != FLAGS_NOT_READ) {
            m_flagsAtOpen = static_cast<uint64_t>(faultFlags);
            // A flag word of 0x6 has the bit set, since 0x6 & 0x2 is 0x2, and leads to event 2001,
            // unless the failure was reported before the line went away. A clear bit sends 1001 at
            // each such opening. When the flags were not read, m_inputFailureActive keeps its
            // former value.
            if ((m_flagsAtOpen & INPUT_FAIL_BIT) == 0) {
                sendEventLogRetarder(1001, m_dll.getEventLogMsg(1001, ""));
                m_inputFailureActive = false;
            } else if (!m_inputFailureActive) {
                sendEventLogRetarder(2001, m_dll.getEventLogMsg(2001, ""));
                m_inputFailureActive = true;
            }
        }
    }
    if (m_dataThread) {
        // Kept until the device layer adopts it, so a failed read still closes it.
        m_openedHandle = r.handle;
        // On success the data thread reads the properties through this handle, and
        // notifyGetUpsInitData continues. The state "initializing" keeps execObserveUpsStatus from
        // opening or querying in the meantime.
        if (m_dataThread->startGetProperty(r.handle)) {
            logUtil("<<DBG>> notifyOpenResult : call thread");
            m_dll.setConnectStatus(UPS_CONNECT_INITIALIZING);
        } else {
            // Refused after a stop request: nothing would ever report on it.
            closeOpenedHandle();
            m_dll.setConnectStatus(UPS_CONNECT_NONE);
        }
    }
    logUtil("<<DBG>> notifyOpenResult : end");
}

// Second connection step, called when the data thread is done. The handle is either adopted by the
// device layer or closed here. On each path m_openedHandle is reset, so that closeOpenedHandle
// does not close the same handle again.
void UPSController::notifyGetUpsInitData(int result)
{
    logUtil("<<DBG>> notifyGetUpsInitData : start");
    void *handle = m_dataThread->getGetPropertyResult();
    // The thread may have no handle to give back after a failure; the copy kept by
    // notifyOpenResult is used then.
    if (handle == UPSDllUtils::INVALID_HANDLE)
        handle = m_openedHandle;
    if (m_closeReserved || !checkConnectPort(m_dll.getConnectPort())) {
        m_openedHandle = UPSDllUtils::INVALID_HANDLE;
        reservedCloseUps(handle, true);
        logUtil("<<DBG>> notifyGetUpsInitData : end(reservedclose)");
        return;
    }
    if (result != 0) {
        m_dll.setConnectStatus(UPS_CONNECT_NONE);
        m_dll.closeUPS();
        // The handle was never adopted: close it here, or the port stays held.
        m_dll.closeUPS(handle);
        m_openedHandle = UPSDllUtils::INVALID_HANDLE;
        sendComError();
    } else {
        // The status is set before connectUps runs, because that method reads it to decide whether
        // a lost UPS can be closed at once or has to wait for a running opening.
        m_dll.setConnectStatus(UPS_CONNECT_CONNECTED);
        m_dll.initUpsInfo(handle);
        m_openedHandle = UPSDllUtils::INVALID_HANDLE;
        // The AC-fail bit was told above; the causes known before the line
        // went away stay as they were, unless the last OS shutdown failed.
        m_dll.setFlagsAtReopen(static_cast<uint32_t>(m_flagsAtOpen), INPUT_FAIL_BIT,
                               m_stopOrder->takeCausesToReportAgain());
        // Handed to the device layer just before; a later opening must not report them again.
        m_flagsAtOpen = 0;
        connectUps(m_dll.getUPSIdentifyInfo());
    }
    logUtil("<<DBG>> notifyGetUpsInitData : end");
}

// Takes over a UPS that has just been adopted: compare it with the last one, sync, complete the
// battery dates, store its identity, observe it once and tell the other components. The first
// observation comes before the notices, so that they carry a fresh state.
void UPSController::connectUps(const std::string &identity)
{
    const upsConnectInfo info = m_dll.getUpsConnectInfo(identity);
    if (info.commState != "1") {
        // While a worker is still on the port it cannot be closed here; the reservation is carried
        // out when that worker reports. In other states the UPS is closed and the error sent at
        // once.
        const ups_connect_status state = m_dll.getConnectStatus();
        if (state == UPS_CONNECT_OPENING || state == UPS_CONNECT_INITIALIZING) {
            m_closeReserved = true;
        } else {
            m_dll.closeUPS();
            m_dll.setConnectStatus(UPS_CONNECT_NONE);
            sendComError();
        }
        return;
    }
    // Has to come before setConnectInfo further down, which replaces the stored serial number used
    // for this comparison.
    if (CheckSyncUPSSetting(info))
        SyncUpsSetting();
    // A UPS that does not keep an installation date gets the agent's date entered in the device
    // layer. updateBatteryInfo reads it back from there, so without this step the stored date
    // would be replaced by whatever the device layer holds for such a model.
    if (!m_dll.checkSupportInstallation())
        m_dll.setInstallationData(getBatteryUsedStartDate());
    updateBatteryInfo(false);
    setConnectInfo(info);
    observeUpsStatus();
    sendNotifyUpsConnectInfo(m_dll.getUpsConnectNum());
    sendNotifyUpsStatusInfo(m_dll.getCacheUpsStatusCnvUI());
}

// Recognises serial ports by the letters "COM" anywhere in the name, in capitals. "COM3" is one; a
// name without these letters, or an empty one, is not.
bool UPSController::isComPort(const std::string &port)
{
    return port.find("COM") != std::string::npos;
}

// Applies the search kind to a port already found. Kind 2 accepts any port, kind 0 those that are
// not COM ports, kind 1 these and the COM ports on the list. With kind 1 and the list "COM1,COM3",
// "COM3" is accepted and "COM2" is not.
bool UPSController::checkConnectPort(const std::string &port)
{
    switch (getKindOfComSearch()) {
    case 2:
        return true;
    case 1: {
        if (!isComPort(port))
            return true;
        for (const std::string &allowed : getSearchCom()) {
            if (allowed == port)
                return true;
        }
        return false;
    }
    case 0:
        return !isComPort(port);
    default:
        return false;
    }
}

void UPSController::setConnectInfo(const upsConnectInfo &info)
{
    // A serial number read wrong (two replies as one) would name another
    // UPS to the next start and to the consoles that keep the identifier.
    if (hasSerialNumberForm(info.serial, m_dll.serialNumberLength()))
        writeParam({{UPS_PARAM_CONNECT_IDENTIFY, info.identify},
                    {UPS_PARAM_CONNECT_PORT, info.port},
                    {UPS_PARAM_CONNECT_UPS_NAME, info.model},
                    {UPS_PARAM_CONNECT_UPS_SERIAL, info.serial}});
    else
        qWarning("UPS serial number %s does not have the form the model gives it: the UPS's "
                 "identifier is not stored",
                 EscapeSequence::encode(info.serial).c_str());
    // The list is replaced by the port in use: after a UPS was found on COM3, "COM1,COM3" becomes
    // "COM3", and event 1022 tells of it. Ports that are not COM ports leave the list as it is.
    if (isComPort(info.port))
        setSearchCom(info.port);
}

// Gives back what setConnectInfo stored for the last accepted UPS. The other members of the
// record, such as the communication state, are not filled in.
upsConnectInfo UPSController::getConnectInfo()
{
    upsConnectInfo info;
    info.identify = paramValue(UPS_PARAM_CONNECT_IDENTIFY);
    info.port = paramValue(UPS_PARAM_CONNECT_PORT);
    info.model = paramValue(UPS_PARAM_CONNECT_UPS_NAME);
    info.serial = paramValue(UPS_PARAM_CONNECT_UPS_SERIAL);
    return info;
}

// With logged false the two components are informed but the event log gets no entry;
// execNotifyShutdown uses this when the agent itself let the UPS go.
void UPSController::sendComError(bool logged)
{
    if (logged)
        sendEventLog(2010, m_dll.getEventLogMsg(2010, ""));
    sendNotifyUpsConnectInfo(m_dll.getUpsConnectNum());
    sendNotifyUpsStatusInfo(m_dll.getCacheUpsStatusCnvUI());
}

// Closes an unwanted connection and withdraws the reservation; left set, it would also drop the
// next connection. sendError is true in the second connection step and false in the first.
void UPSController::reservedCloseUps(void *handle, bool sendError)
{
    m_dll.closeUPS(handle);
    m_dll.setConnectStatus(UPS_CONNECT_NONE);
    m_closeReserved = false;
    if (sendError)
        sendComError();
}

// Blocks a new opening for REOPEN_GUARD_MS after the end of a shutdown was announced. The separate
// flag is needed because before the first such announcement m_lastShutdownFinished is not a time
// to count from.
bool UPSController::reopenGuardActive() const
{
    return m_shutdownFinishedSeen && m_clock->nowMs() < m_lastShutdownFinished + REOPEN_GUARD_MS;
}

// One round of the observation: search when there is no connection, query when there is one, and
// otherwise leave the workers alone. The notices go out in each state, so the other components
// also hear that a UPS is gone.
int UPSController::execObserveUpsStatus()
{
    logUtil("<<DBG>> execObserveUpsStatus");
    const ups_connect_status state = m_dll.getConnectStatus();
    logUtil("<<DBG>> execObserveUpsStatus : status = " + std::to_string(state));
    if (state == UPS_CONNECT_NONE) {
        if (!reopenGuardActive()) {
            logUtil("<<DBG>> execObserveUpsStatus : openUpsAuto(start)");
            openUpsAuto();
            logUtil("<<DBG>> execObserveUpsStatus : openUpsAuto(end)");
        }
    } else if (state == UPS_CONNECT_CONNECTED) {
        logUtil("<<DBG>> execObserveUpsStatus : observeUpsStatus(start)");
        observeUpsStatus();
        logUtil("<<DBG>> execObserveUpsStatus : observeUpsStatus(end)");
    }
    sendNotifyUpsConnectInfo(m_dll.getUpsConnectNum());
    sendNotifyUpsStatusInfo(m_dll.getCacheUpsStatusCnvUI());
    logUtil("<<DBG>> execObserveUpsStatus : setObserveUpsTimer(start)");
    // The next round is ordered at the end, so the period counts from here and a slow round cannot
    // be overtaken by the next. An early return added above would have to do this as well, or the
    // observation would stop.
    setObserveUpsTimer();
    logUtil("<<DBG>> execObserveUpsStatus : setObserveUpsTimer(end)");
    return 0;
}

// Asks the UPS for its state and turns the changes found by the device layer into events.
void UPSController::observeUpsStatus()
{
    const std::vector<int> ids = m_dll.observeUpsInfo();
    for (const int id : ids) {
        sendEventLog(id, m_dll.getEventLogMsg(id, ""));
        // Keeps the flag in step with the events sent, so that notifyOpenResult does not report
        // the same input failure once more after a reconnection.
        if (id == 1001)
            m_inputFailureActive = false;
        else if (id == 2001)
            m_inputFailureActive = true;
    }
    // Here the timer is restarted after a change of interval alone. Restarting it at each
    // observation could push the next record back again and again.
    const int period = getDataLogRecordPeriod();
    if (period != m_dataLogPeriod) {
        m_dataLogPeriod = period;
        setDataLogTimer(period);
        startDataLogTimer();
    }
}

// Judges a self-test in at most two looks. If the UPS is still testing at step 1, a second look is
// ordered with step 2, and that one gives a verdict in any case. State and time of the result are
// kept for later queries.
int UPSController::execCheckUpsTestStatus(long long step)
{
    const int state = m_dll.execGetUpsStatusForUI();
    // With the UPS gone there is no verdict; the state returns to "none" and no event is sent.
    if (m_dll.getUpsConnectNum() == 0) {
        m_selfTestState = SELF_TEST_NONE;
        return 0;
    }
    if (step == 1 && state == UI_STATE_TESTING) {
        setTestStateTimer(2);
        return 0;
    }
    // Passed means on line, or still testing at the second look, without a fault. A fault, or
    // another state, goes on to the next branches, where a weak battery is told apart from the
    // other failures.
    if ((state == UI_STATE_ON_LINE || state == UI_STATE_TESTING) && !m_dll.isAbnormal()) {
        sendEventLog(1005, m_dll.getEventLogMsg(1005, ""));
        m_selfTestState = SELF_TEST_PASSED;
    } else if (m_dll.isBattWeek()) {
        sendEventLog(3023, m_dll.getEventLogMsg(3023, ""));
        m_selfTestState = SELF_TEST_BATTERY_WEAK;
    } else {
        sendEventLog(3011, m_dll.getEventLogMsg(3011, ""));
        m_selfTestState = SELF_TEST_FAILED;
    }
    m_selfTestTime =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    return 0;
}

// The step travels as an argument of the delayed command, "CHECK_UPS_TEST_STATUS(2)" for the
// second look, so no member has to remember it.
void UPSController::setTestStateTimer(int step)
{
    call(ADDR_KEY_RETARDER_CTRL,
         setRetardText(ADDR_KEY_UPS_CTRL, TEST_STATE_RECHECK_MS,
                       "CHECK_UPS_TEST_STATUS(" + std::to_string(step) + ")"));
}

// The text is encoded because it can contain commas or brackets, which separate the arguments of
// the command.
void UPSController::sendEventLog(int id, const std::string &text)
{
    call(ADDR_KEY_EVENT_LOG,
         "EVENTLOG(" + std::to_string(id) + ", " + EscapeSequence::encode(text) + ")");
}

void UPSController::sendChangeEvent(AfterSave::Mark begun, int id, const std::string &text)
{
    // Taken now and not in the callback: the save may finish later, and the event then still
    // carries the time of the change.
    const long long changedAt = GetNowTime();
    // The callback sends the event once the save belonging to the mark is settled. When late is
    // set, the entry is given the earlier time explicitly; otherwise the event log's own time will
    // do.
    m_afterSave.run(begun, [this, id, text, changedAt](bool late) {
        if (late)
            sendEventLog(id, text, changedAt);
        else
            sendEventLog(id, text);
    });
}

// Variant for entries about something that happened earlier: the time is sent as a third argument.
void UPSController::sendEventLog(int id, const std::string &text, long long stamp)
{
    call(ADDR_KEY_EVENT_LOG, "EVENTLOG(" + std::to_string(id) + "," + EscapeSequence::encode(text) +
                                 "," + LogDB::DatetimeString(stamp) + ")");
}

// Sends the event by way of the retarder with a delay of 0 instead of calling the event log
// directly. The text is encoded twice, once as an argument of EVENTLOG and once more as part of
// the whole command.
void UPSController::sendEventLogRetarder(int id, const std::string &text)
{
    const std::string event =
        "EVENTLOG(" + std::to_string(id) + ", " + EscapeSequence::encode(text) + ")";
    call(ADDR_KEY_RETARDER_CTRL, setRetardText(ADDR_KEY_EVENT_LOG, 0, event));
}

void UPSController::sendNotifyUpsConnectInfo(int connected)
{
    call(ADDR_KEY_LOGIN_CTRL, CMD_NOTIFY_UPS_CONNECT_INFO + "(" + std::to_string(connected) + ")");
}

void UPSController::sendNotifyUpsStatusInfo(int state)
{
    call(ADDR_KEY_TRAY_ICON_CTRL, "NOTIFY_UPS_STATUS_FOR_TRAYICON(" + std::to_string(state) + ")");
}

// ---- shutdown orders and information for other components ----

int UPSController::execNotifyShutdown(long long finished)
{
    // 0 announces a shutdown in progress, other values its end. The sync is switched off in the
    // first case, and execSyncUpsSetting then lets its chain run out, so no settings are exchanged
    // during the shutdown.
    m_syncEnabled = finished != 0;
    int result = 0;
    if (finished != 0) {
        setSyncUpsSettingTimer();
        const ups_connect_status state = m_dll.getConnectStatus();
        // The port belongs to a worker at this moment, so closing is put off until it reports.
        if (state == UPS_CONNECT_OPENING || state == UPS_CONNECT_INITIALIZING) {
            m_closeReserved = true;
        } else {
            // A communication error is reported only for a UPS that was there,
            // and not when the agent let it go after a failed OS shutdown:
            // the line is fine, and the reopen reports the causes again.
            const bool closed = m_dll.closeUPS();
            m_dll.setConnectStatus(UPS_CONNECT_NONE);
            if (closed || state == UPS_CONNECT_CONNECTED)
                sendComError(!m_stopOrder->lastShutdownFailed());
        }
        // Starts the reopen guard, so the observation does not connect again right after the UPS
        // was let go.
        m_lastShutdownFinished = m_clock->nowMs();
        m_shutdownFinishedSeen = true;
    } else {
        // At the start of a shutdown the stored maximum backup time is sent to the UPS, and its
        // result becomes the answer.
        result = m_dll.setMaxBackupTime(getMaxBackupTime());
    }
    m_reply = CommunicationData("RES_NOTIFY_SHUTDOWN" + braced(result));
    return 0;
}

int UPSController::execShutdownOrder(const char *name, UPS_SHUTDOWN_TYPE type, long long delay,
                                     long long restart, long long delayB, long long delayC)
{
    // Common path of the shutdown orders: clear the output-off delays, order outlets B and C, then
    // outlet A. The result goes into the reply, while the return value stays 0 because the command
    // itself was handled.
    m_dll.setShutdownOutputOFFDelayInfo(0, 0, 0);
    // Every order that is sent counts: an outlet the UPS refuses, or a delay it
    // cannot take, makes the whole order fail instead of vanishing.
    int result = 0;
    const auto outlet = [&](const char *which, long long value,
                            int (UPSDllUtils::*order)(uint64_t)) {
        // -1 means that no order is wanted for the outlet and is not an error. With delays 60, -1
        // and 30, outlet B is left alone, C is ordered with 30 and A with 60.
        if (value == -1)
            return;
        // Caught before the cast to unsigned, where -5 would become a huge delay.
        if (value < 0) {
            logInfo(std::string("[ERR] ") + name + " outlet " + which +
                    " delay not taken: " + std::to_string(value));
            result = -1;
            return;
        }
        if ((m_dll.*order)(static_cast<uint64_t>(value)) != 0) {
            logInfo(std::string("[ERR] ") + name + " outlet " + which + " order refused, delay " +
                    std::to_string(value));
            result = -1;
        }
    };
    // A refused B or C does not stop the orders that follow; it makes the overall result -1.
    outlet("B", delayB, &UPSDllUtils::execOutletBShutdown);
    outlet("C", delayC, &UPSDllUtils::execOutletCShutdown);
    // Outlet A's order counts once it went out, answered or not: without an
    // answer in time the UPS may be counting it down all the same.
    bool mayRun = false;
    // Outlets B and C have had their own orders, so outlet A's order is sent with NO_OUTLET_DELAY
    // in their places. mayRun stays false when the delay is negative, since nothing is sent then.
    if (delay < 0) {
        logInfo(std::string("[ERR] ") + name + " delay not taken: " + std::to_string(delay));
        result = -1;
    } else if (m_dll.execShutdown(type, static_cast<uint64_t>(delay),
                                  static_cast<uint64_t>(restart), UPSDllUtils::NO_OUTLET_DELAY,
                                  UPSDllUtils::NO_OUTLET_DELAY, &mayRun) != 0) {
        // Success is answered as "{0}". An order sent but not answered gives "{-1}{1}", a refused
        // one "{-1}{0}"; if outlet B fails while A is accepted, the second group is whatever
        // execShutdown reported in mayRun.
        logInfo(std::string("[ERR] ") + name +
                (mayRun ? " order not answered, delay " : " order refused, delay ") +
                std::to_string(delay));
        result = -1;
    }
    // A failure's second group says whether outlet A's order may run all the
    // same (1), so that the shutdown repeats it or takes it back.
    m_reply = CommunicationData(std::string("RES_") + name + braced(result) +
                                (result != 0 ? braced(mayRun ? 1 : 0) : std::string()));
    return 0;
}

// Takes back a running countdown. The boolean of the device layer is turned into the 0 or -1 used
// in the replies.
int UPSController::execUPSShutdownCancelForShutdown()
{
    const int result = m_dll.cancelShutdown() ? 0 : -1;
    if (result != 0)
        logInfo("[ERR] EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN not answered");
    m_reply = CommunicationData("RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN" + braced(result));
    return 0;
}

// This and the next three methods differ in the reply name and the shutdown type. The three
// numbers are the delays of outlets A, B and C, and the restart value is 0 because these orders
// have no restart time.
int UPSController::execUPSUserShutdownForShutdown(long long a, long long b, long long c)
{
    return execShutdownOrder("EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN", UPS_SHUTDOWN_WAIT_ONETIME_FAIL,
                             a, 0, b, c);
}

int UPSController::execUPSACFailShutdonwForShutdown(long long a, long long b, long long c)
{
    return execShutdownOrder("EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN", UPS_SHUTDOWN_UNTIL_RECOVER, a,
                             0, b, c);
}

int UPSController::execUPSAbnormalShutdownForShutdown(long long a, long long b, long long c)
{
    return execShutdownOrder("EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN", UPS_SHUTDOWN_INFINITE, a, 0,
                             b, c);
}

int UPSController::execUPSUrgencyShutdownForShutdown(long long a, long long b, long long c)
{
    return execShutdownOrder("EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN", UPS_SHUTDOWN_UNTIL_RECOVER,
                             a, 0, b, c);
}

// Two kinds of scheduled stop. With restart 0 the UPS is told to stay off, otherwise to start
// again after the given time.
int UPSController::execUPSScheduleShutdownForShutdown(long long restart, long long time,
                                                      long long a, long long b, long long c)
{
    // The restart time travels as a 32-bit signed number.
    const long long t = static_cast<int32_t>(static_cast<uint32_t>(time));
    if (restart == 0)
        return execShutdownOrder("EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN", UPS_SHUTDOWN_INFINITE,
                                 a, t, b, c);
    // A scheduled restart needs a time of at least 1. A time of 4294967295 becomes -1 through the
    // 32-bit casts and is sent as 1, as is 0.
    return execShutdownOrder("EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN",
                             UPS_SHUTDOWN_SCHEDULED_REBOOT, a, t > 0 ? t : 1, b, c);
}

// Orders outlet B alone. -1 asks for no order and is answered with 0, other negative delays are
// refused before the cast to unsigned, and the rest is answered with the device layer's own
// result.
int UPSController::execExecUPSOutletBShutdown(long long delay)
{
    m_dll.setOutletBShutdownOutputOFFDelay(0);
    int result = 0;
    if (delay != -1) {
        result = delay < 0 ? -1 : m_dll.execOutletBShutdown(static_cast<uint64_t>(delay));
        if (result != 0)
            logInfo("[ERR] EXEC_UPS_OUTLET_B_SHUTDOWN refused, delay " + std::to_string(delay));
    }
    m_reply = CommunicationData("RES_EXEC_UPS_OUTLET_B_SHUTDOWN" + braced(result));
    return 0;
}

// Same rules for outlet C.
int UPSController::execExecUPSOutletCShutdown(long long delay)
{
    m_dll.setOutletCShutdownOutputOFFDelay(0);
    int result = 0;
    if (delay != -1) {
        result = delay < 0 ? -1 : m_dll.execOutletCShutdown(static_cast<uint64_t>(delay));
        if (result != 0)
            logInfo("[ERR] EXEC_UPS_OUTLET_C_SHUTDOWN refused, delay " + std::to_string(delay));
    }
    m_reply = CommunicationData("RES_EXEC_UPS_OUTLET_C_SHUTDOWN" + braced(result));
    return 0;
}

int UPSController::execSetShutdownExecTime(long long seconds)
{
    m_dll.setShutdownExecTime(seconds);
    m_reply = CommunicationData("RES_SET_SHUTDOWN_EXEC_TIME{0}");
    return 0;
}

int UPSController::execGetUpsInfoForTrayicon()
{
    // The pair holds battery level and remaining seconds. Both pass through the converter, so an
    // invalid reading is not sent as a raw number; the reply ends in a group such as "{80,600}".
    const auto remain = m_dll.getUpsBatteryRemainInfo();
    const UPSDataConverter *converter = UPSDataConverter::instance();
    const long long level = converter->convInvalidToMin(static_cast<long long>(remain.first));
    const long long seconds = converter->convInvalidToMin(static_cast<long long>(remain.second));
    m_reply = CommunicationData("RES_GET_UPS_INFO_FOR_TRAYICON{0}{" + std::to_string(level) + "," +
                                std::to_string(seconds) + "}");
    return 0;
}

// The list is joined before it is encoded, so the whole list forms one group of the reply and the
// commas between the codes are encoded with it.
std::string UPSController::convListToCmdString(const std::vector<std::string> &list)
{
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            joined += ",";
        joined += list[i];
    }
    return "{" + EscapeSequence::encode(joined) + "}";
}

int UPSController::execGetUpsEventForTrayicon()
{
    const int state = m_dll.getCacheUpsStatusCnvUI();
    std::vector<std::string> codes = m_dll.getUpsEvent();
    std::string reply = "RES_GET_UPS_EVENT{0}" + braced(state);
    // The self-test codes are added to events that are already there. When the UPS has none, the
    // reply ends after the state, even if the last self-test failed.
    if (!codes.empty()) {
        if (m_selfTestState == SELF_TEST_BATTERY_WEAK)
            codes.push_back("11");
        else if (m_selfTestState == SELF_TEST_FAILED)
            codes.push_back("12");
        reply += convListToCmdString(codes);
    }
    m_reply = CommunicationData(reply);
    return 0;
}

// Model and port are free texts and are encoded; the states are sent as they are. The commas
// between the five fields are added afterwards and stay readable as separators.
std::string UPSController::convToRemoteAgentDataStr(const upsInfoRemoteAgent &info)
{
    return "{" + EscapeSequence::encode(info.model) + "," + info.upsState + "," +
           info.batteryState + "," + EscapeSequence::encode(info.port) + "," + info.commError + "}";
}

int UPSController::execGetUPSInfoForRemoteAgent()
{
    const std::vector<upsInfoRemoteAgent> list = m_dll.getRemoteAgentUPSInfo();
    // -1 stands for an empty list. Entries that are not valid are left out below but do not change
    // the result, so a reply can say 0 and carry no UPS.
    std::string reply = "RES_GET_UPS_INFO_FOR_REMOTE_AGENT" + braced(list.empty() ? -1 : 0);
    for (const upsInfoRemoteAgent &info : list) {
        if (info.valid)
            reply += convToRemoteAgentDataStr(info);
    }
    m_reply = CommunicationData(reply);
    return 0;
}

// Writes one record and arms the timer again. Without an identified UPS no record is written, but
// the timer is still started, so recording begins by itself after a connection.
int UPSController::execRecordDataLog()
{
    const UpsStatusData status = m_dll.getUpsStatusForUI();
    std::string identity = m_dll.getUPSIdentifyInfo();
    if (!identity.empty() && m_dataLog) {
        const UPSDataConverter *converter = UPSDataConverter::instance();
        // Replaces invalid readings by the converter's default, so that a record has a number in
        // all nine places.
        const auto value = [converter](long long number) {
            return std::to_string(converter->convInvalidToDef(number));
        };
        // The order of the nine values is the format of the day files; a reader tells them apart
        // by position alone.
        std::string values = value(static_cast<long long>(status.inputVoltage)) + "," +
                             value(static_cast<long long>(status.outputVoltage)) + "," +
                             value(static_cast<long long>(status.inputFrequency)) + "," +
                             value(static_cast<long long>(status.outputFrequency)) + "," +
                             value(static_cast<long long>(status.load)) + "," +
                             value(status.internalTemperature) + "," +
                             value(static_cast<long long>(status.remainingTime)) + "," +
                             value(static_cast<long long>(status.batteryVoltage)) + "," +
                             value(static_cast<long long>(status.batteryLevel));
        m_dataLog->Record(identity, values);
    }
    setDataLogRecoedTimer();
    return 0;
}

// Saves the term and both intervals in one write and reports the changes once the save is settled.
// True means that the save was accepted; with a queued write the result on the disk is still open
// at that point.
bool UPSController::setDataLogInfo(const std::string &term, const std::string &normalInterval,
                                   const std::string &batteryInterval)
{
    DataLogChange change;
    change.stamp = GetNowTime();
    change.after = {{UPS_PARAM_DATA_LOG_RECODE_TERM, term},
                    {UPS_PARAM_DATA_LOG_RECODE_INT_NORMAL, normalInterval},
                    {UPS_PARAM_DATA_LOG_RECODE_INT_BACK, batteryInterval}};
    // The values before the change have to be read ahead of writeParam, which replaces them in
    // memory.
    for (const auto &value : change.after)
        change.before[value.first] = paramValue(value.first);
    IniFileWriter *writer = IniFileWriter::installed();
    // Remembers the last queued write. A higher ticket after writeParam shows that the save went
    // into the queue; an equal one, or no writer at all, means it is already done and can be
    // reported at once.
    const IniFileWriter::Ticket begun = writer ? writer->lastQueued() : 0;
    if (!writeParam(change.after))
        return false;
    if (!writer || writer->lastQueued() <= begun) {
        dataLogChangeSaved(change);
        return true;
    }
    const std::weak_ptr<bool> alive = m_alive;
    writer->whenDone(begun, writer->lastQueued(), [this, alive, change](bool ok) {
        // The writer may call back after the controller is gone; the weak pointer is checked
        // before any member is used.
        if (alive.expired())
            return;
        // A refused save is put back by the parameters' rollback; one that
        // a later change replaced in memory is that change's to report.
        bool inForce = true;
        for (const auto &value : change.after)
            inForce = inForce && paramValue(value.first) == value.second;
        // Both conditions are needed: a failed save was put back, and a change replaced by a newer
        // one is reported by that one.
        if (ok && inForce)
            dataLogChangeSaved(change);
    });
    return true;
}

// Applies and reports what has really changed between the two snapshots; an unchanged value causes
// neither an event nor a call. The events carry the time of the change, not the time the save
// ended.
void UPSController::dataLogChangeSaved(const DataLogChange &change)
{
    const auto changed = [&change](const std::string &key, std::string *value) {
        *value = change.after.at(key);
        return change.before.at(key) != *value;
    };
    std::string value;
    if (changed(UPS_PARAM_DATA_LOG_RECODE_TERM, &value)) {
        // The event goes out before SetTerm, because a shorter term trims the data log. As all
        // this waits for the save, a refused change of the term does not cost any records.
        sendEventLog(1019, m_dll.getEventLogMsg(1019, value), change.stamp);
        if (m_dataLog)
            m_dataLog->SetTerm(convToInt(value));
        sendNotifyUpDataLogTermForOutputLog(value);
    }
    if (changed(UPS_PARAM_DATA_LOG_RECODE_INT_NORMAL, &value))
        sendEventLog(1020, m_dll.getEventLogMsg(1020, value), change.stamp);
    if (changed(UPS_PARAM_DATA_LOG_RECODE_INT_BACK, &value))
        sendEventLog(1021, m_dll.getEventLogMsg(1021, value), change.stamp);
}

void UPSController::sendNotifyUpDataLogTermForOutputLog(const std::string &term)
{
    // The notice goes through the retarder with delay 0, so the output log receives it as a
    // separate message and not inside this call.
    call(ADDR_KEY_RETARDER_CTRL,
         setRetardText(ADDR_KEY_OUTPUT_LOG, 0, "NOTIFY_DATALOG_TERM(" + term + ")"));
}

std::string UPSController::sendNotifyDeleteALLDataLog()
{
    return call(ADDR_KEY_RETARDER_CTRL,
                setRetardText(ADDR_KEY_OUTPUT_LOG, 0, CMD_NOTIFY_DELETE_ALL_DATALOG));
}

int UPSController::execGetComSearchType()
{
    m_reply = CommunicationData("RES_GET_COMSEARCH_TYPE{0}" + braced(getKindOfComSearch()));
    return 0;
}

int UPSController::execSetComSearchType(long long kind)
{
    int result = -1;
    // The cast turns negative numbers into very large ones, so one comparison refuses both -1 and
    // 3. A valid kind is stored but does not touch an existing connection; it is used by the next
    // search and the next port check.
    if (static_cast<unsigned long long>(kind) <= 2)
        result = setKindOfComSearch(convToString(static_cast<int>(kind))) ? 0 : -1;
    m_reply = CommunicationData("RES_SET_COMSEARCH_TYPE" + braced(result));
    // Returns the failure as well as putting it in the reply. receive keeps the reply, because it
    // is not empty.
    return result;
}
