#pragma once

#include "Address.h"
#include "AfterSave.h"
#include "CommunicationData.h"
#include "ICommu.h"
#include "MessageGrammar.h"
#include "Receivable.h"
#include "SaveRollback.h"
#include "UPSDllUtils.h"
#include "UPSParameterSettings.h"
#include "UPSStopOrder.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileWorkThread;
class Communication;
class DataLog;
class MonotonicClock;
class UPSConnectThread;
class UPSDataThread;
class QThread;

// The bus component "UPSController": keeps a UPS connected and observed, turns
// what the device layer detects into events, keeps the UPS's settings and the
// agent's copy of them in step, orders the UPS's outputs off for the shutdown
// sequence and records the data log. Periodic work runs through the retarder
// (observation, synchronisation) and the timer service (data-log records);
// the component has no timer of its own. Everything runs on the main thread;
// the two worker threads report through queued slots.
class UPSController : public QObject, public Receivable, public ICommu
{
    Q_OBJECT

public:
    // A newly finished shutdown keeps the agent from reopening the UPS this long.
    static constexpr long long REOPEN_GUARD_MS = 20000;
    // "Log entries could not be written and were skipped".
    static constexpr int DATA_LOG_NOT_WRITTEN_EVENT = 3027;
    // A self test still running is looked at again after this long.
    static constexpr long long TEST_STATE_RECHECK_MS = 10000;
    // Threads still running at destruction are waited for this long.
    static constexpr unsigned long THREAD_WAIT_MS = 3000;
    // The library takes shutdown delays up to this many seconds.
    static constexpr long long MAX_SHUTDOWN_DELAY = 1800;

    enum SelfTestState
    {
        SELF_TEST_PASSED = 0,
        SELF_TEST_RUNNING = 1,
        SELF_TEST_BATTERY_WEAK = 2,
        SELF_TEST_FAILED = 3,
        SELF_TEST_NONE = 4,
    };

    // clock null: the steady clock; it measures the reopen guard.
    explicit UPSController(Communication *bus, QObject *parent = nullptr,
                           std::shared_ptr<const MonotonicClock> clock = nullptr);
    ~UPSController() override;
    UPSController(const UPSController &) = delete;
    UPSController &operator=(const UPSController &) = delete;

    // The stop orders the shutdown sequence sends, kept by it: asked at
    // every reopen. stopOrder's times are on this controller's clock.
    void shareStopOrder(std::shared_ptr<UPSStopOrder> stopOrder)
    {
        m_stopOrder = std::move(stopOrder);
    }

    std::string call(std::string to, std::string message) override;
    CommunicationData receive(CommunicationData message) override;

    // Stop request: the worker threads are told to stop and no open attempt
    // starts afterwards. Does not wait.
    void Term();
    int Truncate();

    static dispatch_table_elem *getDispatchTable();

    // Agent copy of the UPS settings: readers.
    std::vector<std::string> getSearchCom();
    int getKindOfComSearch();
    int getSettingSyncPriority();
    int getMaxBackupTime();
    int getCmdOnStartDelay();
    std::string getBatteryUsedStartDate();
    std::string getNextBatteryReplayceDate();
    upsRebootInfo getDefaultRebootInfo();
    int getDefaultCmdOnStartDelay();
    upsOutputDelayInfo getDefaultOutputDelayInfo();
    std::string getDefaultColdStart();
    void getDefaultMaxBackupTime(int *normal, int *shortTime, int *longTime);

    // Writers: each writes its file at once; those with a report flag raise
    // their change event only when it is true. The bool is the file write.
    // undo, when given, runs once the previous values are in memory again
    // because the file was refused, at once or later.
    bool setBuzzerOnOff(const std::string &value, bool report,
                        const SaveRollback::Undo &undo = nullptr);
    bool setBatteryTest(const std::string &value, bool report,
                        const SaveRollback::Undo &undo = nullptr);
    bool setColdStart(const std::string &value, bool report,
                      const SaveRollback::Undo &undo = nullptr);
    bool setBatteryReplace(const std::string &value, bool report,
                           const SaveRollback::Undo &undo = nullptr);
    bool setSensitivity(const std::string &outputVoltage, const std::string &inputSensitivity,
                        bool report, const SaveRollback::Undo &undo = nullptr);
    bool setRebootInfo(const std::string &autoReboot, const std::string &delayStart,
                       const std::string &rebootBatteryLevel, bool report,
                       const SaveRollback::Undo &undo = nullptr);
    bool setOutputDelayInfo(const std::string &delayA, const std::string &delayB,
                            const std::string &delayC, bool report,
                            const SaveRollback::Undo &undo = nullptr);
    bool setOutputBControl(const std::string &value);
    bool setOutputCControl(const std::string &value);
    bool setSearchCom(const std::string &value);
    bool setMaxBackupTime(const std::string &value);
    bool setCmdOnStartDelay(const std::string &value);
    bool setKindOfComSearch(const std::string &value);
    bool setSettingSyncPriority(const std::string &value);
    bool setUPSInstration(const std::string &value, const SaveRollback::Undo &undo = nullptr);
    bool setNextBatteryReplaceDate(const std::string &value);
    // True when both dates were stored.
    bool updateBatteryInfo(bool report, const SaveRollback::Undo &undo = nullptr);

    // Sync on query: true when the two sides differed and were reconciled.
    bool getBatteryTestSync(std::string *out);
    bool getColdStartSync(std::string *out);
    bool getBuzzerOnOffSync(std::string *out);
    bool getSensitivitySync(upsSensitivityInfo *out);
    bool getRebootInfoSync(upsRebootInfo *out);
    bool getOutputDelayInfoSync(upsOutputDelayInfo *out);

    // Settings synchronisation.
    bool CheckSyncUPSSetting(const upsConnectInfo &info);
    void SyncUpsSetting();
    void setBlankUPSData();
    bool setUPSDataToAgentData();
    bool setAgentDataToUPS();
    void sentSyncEventLog();
    void outputSyncLog(const std::string &name, int priority, const std::string &upsValue,
                       const std::string &appValue, const std::string &resultValue);

    // Connection and events.
    void initComSetting();
    int openUpsAuto();
    void connectUps(const std::string &identity);
    bool checkConnectPort(const std::string &port);
    static bool isComPort(const std::string &port);
    void setConnectInfo(const upsConnectInfo &info);
    upsConnectInfo getConnectInfo();
    // Tells the consoles the UPS is gone; logged: as event 2010 too.
    void sendComError(bool logged = true);
    void observeUpsStatus();
    void sendEventLog(int id, const std::string &text);
    // The event stamped with the time it happened at, not when it is sent.
    void sendEventLog(int id, const std::string &text, long long stamp);
    // A settings change's event, written once the saves queued since begun
    // are on the disk; none when the disk refused them.
    void sendChangeEvent(AfterSave::Mark begun, int id, const std::string &text);
    void sendEventLogRetarder(int id, const std::string &text);
    void sendNotifyUpsConnectInfo(int connected);
    void sendNotifyUpsStatusInfo(int state);
    void reservedCloseUps(void *handle, bool sendError);
    void setTestStateTimer(int step);

    // Periodic work.
    void saveRetardTimer();
    void setObserveUpsTimer();
    void setSyncUpsSettingTimer();
    void ceateDataLogTimer(long long seconds);
    bool setDataLogTimer(long long seconds);
    bool startDataLogTimer();
    bool stopDataLogTimer();
    static unsigned long long convTimerHandle(const std::string &text);
    bool setDataLogRecoedTimer();
    int getDataLogRecordPeriod();
    int getDataLogRecordTerm();
    int getDataLogRecordIntNormal();
    int getDataLogRecordIntBack();
    int getDefaultDataLogRecordTerm();
    int getDefaultDataLogRecordIntNormal();
    int getDefaultDataLogRecordIntBack();

    // Data-log settings change and the notices to the log output.
    // False when the settings file could not be written; no event then.
    // The events, the new term of the data log and the notice follow once
    // the file is on the disk, and never for a save the disk refused.
    bool setDataLogInfo(const std::string &term, const std::string &normalInterval,
                        const std::string &batteryInterval);
    struct DataLogChange
    {
        std::map<std::string, std::string> before;
        std::map<std::string, std::string> after;
        long long stamp = 0;
    };
    void dataLogChangeSaved(const DataLogChange &change);
    void sendNotifyUpDataLogTermForOutputLog(const std::string &term);
    std::string sendNotifyDeleteALLDataLog();

    static std::string convToRemoteAgentDataStr(const upsInfoRemoteAgent &info);
    // "{", the items joined by "," as one quoted text, "}".
    static std::string convListToCmdString(const std::vector<std::string> &list);
    // The items joined by "," as one quoted text, without braces.
    static std::string getCmdString(const std::vector<std::string> &list);
    // "{", every item quoted on its own, joined by ",", "}".
    static std::string convListToCmdStringString(const std::vector<std::string> &list);

    int getSelfTestState() const { return m_selfTestState; }
    std::string getSelfTestTime() const { return m_selfTestTime; }

    // The exec members of the handlers: each writes the reply.
    int execGetUPSInfoForRemoteAgent();
    int execNotifyShutdown(long long finished);
    int execUPSUserShutdownForShutdown(long long a, long long b, long long c);
    int execUPSACFailShutdonwForShutdown(long long a, long long b, long long c);
    int execUPSAbnormalShutdownForShutdown(long long a, long long b, long long c);
    int execUPSUrgencyShutdownForShutdown(long long a, long long b, long long c);
    int execUPSScheduleShutdownForShutdown(long long restart, long long time, long long a,
                                           long long b, long long c);
    int execExecUPSOutletBShutdown(long long delay);
    int execExecUPSOutletCShutdown(long long delay);
    int execUPSShutdownCancelForShutdown();
    int execSetShutdownExecTime(long long seconds);
    int execGetUpsInfoForTrayicon();
    int execGetUpsEventForTrayicon();
    int execRecordDataLog();
    int execObserveUpsStatus();
    int execCheckUpsTestStatus(long long step);
    int execSyncUpsSetting();
    int execGetComSearchType();
    int execSetComSearchType(long long kind);

    // Console queries.
    int execGetUPSListForUI();
    int execGetAutoBatteryTestForUI(const std::string &id);
    int execGetUPSSensitivityListForUI(const std::string &id);
    int execGetSelectedSensitivityForUI(const std::string &id);
    int execGetBatteryChangeInfoForUI(const std::string &id);
    int execGetAutoBatteryTetGrayoutForUI(const std::string &id);
    int execGetSystemUPSInfoForUI(const std::string &id);
    int execGetShutdownParamGrayoutForUI(const std::string &id);
    int execGetBatteryInfoForUI(const std::string &id);
    int execGetUPSStatusForUI(const std::string &id);
    int execGetUPSStatusGraphBorderForUI(const std::string &id);
    int execGetUPSRebootInfoForUI(const std::string &id, long long useDefault);
    int execGetUPSOutputDelayTimeInfoForUI(const std::string &id, long long useDefault);
    int execGetUPSOutputDelayTimeListForUI(const std::string &id);
    int execGetUPSColdStartInfoForUI(const std::string &id, long long useDefault);
    int execGetUPSRebootGrayoutForUI(const std::string &id);
    int execGetUPSOutputDelayTimeGrayoutForUI(const std::string &id);
    int execGetUPSColdStartGrayoutForUI(const std::string &id);
    int execGetComportListForUI();
    int execGetAvailablePortForUI();
    int execGetSettingSyncPriorityForUI();
    int execGetEnabledUPSBuzzerForUI(const std::string &id);
    int execGetSelfTestResultForUI(const std::string &id);
    int execGetOutputBStateForUI(const std::string &id);
    int execGetOutputCStateForUI(const std::string &id);
    int execGetDataLogTermForUI();
    int execGetDataLogDefaultTermForUI();
    int execGetMaxBackupTimeForUI(const std::string &id);
    int execGetMaxBackupTimeDefaultForUI();

    // Console changes and operations.
    int execSetUPSBatteryTestForUI(const std::string &id, long long value);
    int execSetUPSSensitivityForUI(const std::string &id, long long voltage, long long sensitivity);
    int execSetUPSBatteryChangeInfoForUI(const std::string &id, const std::string &useStart,
                                         const std::string &replace, const std::string &lastReplace,
                                         const std::string &nextReplace);
    int execSetUPSRebootInfoForUI(const std::string &id, long long autoReboot, long long delayStart,
                                  long long level);
    int execSetUPSOutputDelayTimeInfoForUI(const std::string &id, long long commandDelay,
                                           long long delayA, long long delayB, long long delayC);
    int execSetUPSColdStartInfoForUI(const std::string &id, long long value);
    int execSendUPSRawCommandForUI(const std::string &id, const std::string &command);
    int execSetComportForUI(const std::string &port);
    int execDeleteComportForUI();
    int execAutoSearchComportForUI();
    int execSetSettingSyncPriorityForUI(long long priority);
    int execSetBuzzerForUI(const std::string &id, long long value);
    int execExecBuzzerTestForUI(const std::string &id);
    int execExecSelfTestForUI(const std::string &id);
    int execStartOutputBControlForUI(const std::string &id);
    int execStopOutputBControlForUI(const std::string &id);
    int execStartOutputCControlForUI(const std::string &id);
    int execStopOutputCControlForUI(const std::string &id);
    int execSetDataLogTermForUI(long long term, long long normalInterval,
                                long long batteryInterval);
    int execSetMaxBackupTimeForUI(const std::string &id, long long value);

    // What the console offers for the data-log settings; other values are refused.
    static constexpr long long DATALOG_TERM_MIN = 1;
    static constexpr long long DATALOG_TERM_MAX = 15;
    static constexpr long long DATALOG_INTERVAL_MIN = 5;
    static constexpr long long DATALOG_INTERVAL_MAX = 30000;
    // The maximum backup time's minutes the console offers (0: no limit).
    static constexpr long long MAX_BACKUP_TIME_MAX = 9999;

public slots:
    void notifyOpenResult(int result, int opened, unsigned long faultFlags);
    void notifyGetUpsInitData(int result);

private:
    static int cmdGetUPSInfoForRemoteAgent(message_header *, parameter *, void *context);
    static int cmdNotifyShutdown(message_header *, parameter *values, void *context);
    static int cmdExecUPSUserShutdownForShutdown(message_header *, parameter *values,
                                                 void *context);
    static int cmdExecUPSACFailShutdonwForShutdown(message_header *, parameter *values,
                                                   void *context);
    static int cmdExecUPSAbnormalShutdownForShutdown(message_header *, parameter *values,
                                                     void *context);
    static int cmdExecUPSUrgencyShutdownForShutdown(message_header *, parameter *values,
                                                    void *context);
    static int cmdExecUPSScheduleShutdownForShutdown(message_header *, parameter *values,
                                                     void *context);
    static int cmdExecUPSOutletBShutdown(message_header *, parameter *values, void *context);
    static int cmdExecUPSOutletCShutdown(message_header *, parameter *values, void *context);
    static int cmdExecUPSShutdownCancelForShutdown(message_header *, parameter *, void *context);
    static int cmdSetShutdownExecTime(message_header *, parameter *values, void *context);
    static int cmdGetUpsInfoForTrayicon(message_header *, parameter *, void *context);
    static int cmdGetUpsEventForTrayicon(message_header *, parameter *, void *context);
    static int cmdRecordDataLog(message_header *, parameter *, void *context);
    static int cmdObserveUpsStatus(message_header *, parameter *, void *context);
    static int cmdCheckUpsTestStatus(message_header *, parameter *values, void *context);
    static int cmdSyncUpsSetting(message_header *, parameter *, void *context);
    static int cmdGetComSearchType(message_header *, parameter *, void *context);
    static int cmdSetComSearchType(message_header *, parameter *values, void *context);

    static int cmdGetUPSListForUI(message_header *, parameter *, void *context);
    static int cmdGetAutoBatteryTestForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSSensitivityListForUI(message_header *, parameter *values, void *context);
    static int cmdGetSelectedSensitivityForUI(message_header *, parameter *values, void *context);
    static int cmdGetBatteryChangeInfoForUI(message_header *, parameter *values, void *context);
    static int cmdGetAutoBatteryTestGrayoutForUI(message_header *, parameter *values,
                                                 void *context);
    static int cmdGetSystemUPSInfoForUI(message_header *, parameter *values, void *context);
    static int cmdGetShutdownParamGrayoutForUI(message_header *, parameter *values, void *context);
    static int cmdGetBatteryInfoForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSStatusForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSStatusGraphBorderForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSRebootInfoForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSOutputDelayTimeInfoForUI(message_header *, parameter *values,
                                                 void *context);
    static int cmdGetUPSOutputDelayTimeListForUI(message_header *, parameter *values,
                                                 void *context);
    static int cmdGetUPSColdStartInfoForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSRebootGrayoutForUI(message_header *, parameter *values, void *context);
    static int cmdGetUPSOutputDelayTimeGrayoutForUI(message_header *, parameter *values,
                                                    void *context);
    static int cmdGetUPSColdStartGrayoutForUI(message_header *, parameter *values, void *context);
    static int cmdGetComportListForUI(message_header *, parameter *, void *context);
    static int cmdSetUPSBatteryTestForUI(message_header *, parameter *values, void *context);
    static int cmdSetUPSSensitivityForUI(message_header *, parameter *values, void *context);
    static int cmdSetUPSBatteryChangeInfoForUI(message_header *, parameter *values, void *context);
    static int cmdSetUPSRebootInfoForUI(message_header *, parameter *values, void *context);
    static int cmdSetUPSOutputDelayTimeInfoForUI(message_header *, parameter *values,
                                                 void *context);
    static int cmdSetUPSColdStartInfoForUI(message_header *, parameter *values, void *context);
    static int cmdSendUPSRawCommandForUI(message_header *, parameter *values, void *context);
    static int cmdGetAvailablePortForUI(message_header *, parameter *, void *context);
    static int cmdSetComportForUI(message_header *, parameter *values, void *context);
    static int cmdDeleteComportForUI(message_header *, parameter *, void *context);
    static int cmdAutoSearchComportForUI(message_header *, parameter *, void *context);
    static int cmdGetSettingSyncPriorityForUI(message_header *, parameter *, void *context);
    static int cmdSetSettingSyncPriorityForUI(message_header *, parameter *values, void *context);
    static int cmdGetEnabledUPSBuzzerForUI(message_header *, parameter *values, void *context);
    static int cmdSetBuzzerForUI(message_header *, parameter *values, void *context);
    static int cmdExecBuzzerTestForUI(message_header *, parameter *values, void *context);
    static int cmdExecSelfTestForUI(message_header *, parameter *values, void *context);
    static int cmdGetSelfTestResultForUI(message_header *, parameter *values, void *context);
    static int cmdGetOutputBStateForUI(message_header *, parameter *values, void *context);
    static int cmdStartOutputBControlForUI(message_header *, parameter *values, void *context);
    static int cmdStopOutputBControlForUI(message_header *, parameter *values, void *context);
    static int cmdGetOutputCStateForUI(message_header *, parameter *values, void *context);
    static int cmdStartOutputCControlForUI(message_header *, parameter *values, void *context);
    static int cmdStopOutputCControlForUI(message_header *, parameter *values, void *context);
    static int cmdSetDataLogTermForUI(message_header *, parameter *values, void *context);
    static int cmdGetDataLogTermForUI(message_header *, parameter *, void *context);
    static int cmdGetDataLogDefaultTermForUI(message_header *, parameter *, void *context);
    static int cmdSetMaxBackupTimeForUI(message_header *, parameter *values, void *context);
    static int cmdGetMaxBackupTimeForUI(message_header *, parameter *values, void *context);
    static int cmdGetMaxBackupTimeDefaultForUI(message_header *, parameter *, void *context);

    // One setting's values in a sync on query.
    struct QueryValue
    {
        const char *label;
        std::string key;
        std::string ups;
        std::string app;
    };

    void init();
    // A stored search kind out of range is clamped in memory, with a log line.
    void clampStoredSearchKind();
    // A stored data-log term outside 1..34 weeks is used, and reported, as
    // the nearest of them.
    void clampStoredDataLogTerm();
    // Fills in each value's agent side; when a value differs, writes the agent's
    // values to the UPS or stores the UPS's, by the priority. True when they differed.
    bool syncOnQuery(std::vector<QueryValue> &values,
                     const std::function<int(const std::vector<int> &)> &writeUps,
                     const std::function<void()> &storeUpsValues);
    // One of the five orders: outlets B and C first, then the UPS output.
    int execShutdownOrder(const char *name, UPS_SHUTDOWN_TYPE type, long long delay,
                          long long restart, long long delayB, long long delayC);
    std::string setRetardText(const std::string &target, long long delayMs,
                              const std::string &command) const;
    // Store the changes in memory and in their file. The previous values
    // stay in force when the file is refused, at once or later on the
    // settings writer's thread.
    bool writeParam(const std::map<std::string, std::string> &changes,
                    const SaveRollback::Undo &undo = nullptr);
    bool writeData(const std::map<std::string, std::string> &changes,
                   const SaveRollback::Undo &undo = nullptr);
    // What a console's change wrote to the UPS goes back once the agent's
    // copy holds the previous values again (its save was refused): write
    // gets that copy of keys as numbers and sends it with the call that sent
    // the new values, to the UPS the change was for. Tried once, not at all
    // when a value is not a number; the diagnostic log says how it went.
    SaveRollback::Undo upsWriteBack(const std::string &what, const std::string &id,
                                    std::vector<std::string> keys,
                                    std::function<int(const std::vector<int> &)> write);
    // Whether the battery dates in the agent's copy could be written back to
    // the UPS: dates never set ("00000000") cannot.
    bool batteryDatesWritableBack();
    // Battery dates the UPS could not be given back: the agent's copy goes
    // to the disk first and the UPS gets the dates only once it is there, so
    // a refused save leaves the UPS untouched. The console is answered when
    // the UPS has answered.
    int setBatteryDatesCopyFirst(const std::string &id, const std::string &useStart,
                                 const std::string &replace, const std::string &nextReplace);
    std::string paramValue(const std::string &key);
    std::string defaultValue(const std::string &key);
    // Whether the UPS has the setting behind an agent key, for the values that
    // the device layer reports even when the UPS lacks them.
    bool upsReadsSetting(const std::string &key);
    bool upsWritesSetting(const std::string &key);
    // The agent's value as a number to send, false (and a log line) when it is not one.
    bool numberToWrite(const std::string &label, const std::string &text, int *value);
    void closeOpenedHandle();
    // Waits for a worker thread at destruction and deletes it once it has ended.
    static void releaseThread(QThread *thread, const char *name);
    bool reopenGuardActive() const;
    // Writes the reply "RES_" + name + "{code}" + groups; returns the code.
    int replyForUI(const char *name, int code, const std::string &groups = std::string());

    Communication *m_bus;
    Address m_address;
    UPSConnectThread *m_connectThread = nullptr;
    UPSDataThread *m_dataThread = nullptr;
    CommunicationData m_reply;
    UPSParameterSettings m_settings;
    SaveRollback m_paramRollback{"the UPS parameters"};
    SaveRollback m_dataRollback{"the UPS settings"};
    AfterSave m_afterSave;
    UPSDllUtils m_dll;
    DataLog *m_dataLog = nullptr;
    int m_dataLogTerm = 0;
    int m_dataLogPeriod = 0;
    int m_selfTestState = SELF_TEST_NONE;
    std::string m_selfTestTime;
    unsigned long long m_dataLogTimerHandle = 0;
    bool m_firstCheckPending = true;
    // Off while a shutdown sequence runs.
    bool m_syncEnabled = true;
    long long m_observePeriod = 0;
    long long m_syncPeriod = 0;
    bool m_closeReserved = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The flags the open thread read, until the first observation compares with them.
    uint64_t m_flagsAtOpen = 0;
    std::atomic<bool> m_terminating{false};
    // Monotonic time of the last finished shutdown; only meaningful once one came.
    long long m_lastShutdownFinished = 0;
    // The shutdown sequence's stop orders and how its last run ended.
    std::shared_ptr<UPSStopOrder> m_stopOrder = std::make_shared<UPSStopOrder>();
    bool m_shutdownFinishedSeen = false;
    bool m_inputFailureActive = false;
    // The handle the open thread reported, until the device layer adopts it.
    void *m_openedHandle;
    std::shared_ptr<const MonotonicClock> m_clock;
    // Where a console's list of serial ports is made; it goes before the
    // device layer closes.
    std::unique_ptr<FileWorkThread> m_portLook;
};
