#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "EntryGate.h"
#include "Receivable.h"
#include "ScheduleDB.h"
#include "ScheduleExec.h"

#include <map>
#include <string>

class Connector;

// The bus component "SchedulerComponent": keeps the schedules in
// "scheduler.ini", answers the console's schedule commands and runs the
// schedules. It has no timer of its own: each later step is a command posted
// to itself through the retarder.
class SchedulerComponent : public Receivable
{
public:
    static constexpr int MAX_SCHEDULES = 50;
    static constexpr int MAX_EXCEPT_DATES = 30;

    explicit SchedulerComponent(Connector *connector);
    ~SchedulerComponent() override;
    SchedulerComponent(const SchedulerComponent &) = delete;
    SchedulerComponent &operator=(const SchedulerComponent &) = delete;

    CommunicationData receive(CommunicationData message) override;

    // The settings file, in the settings directory.
    static std::string settingFilePath();

private:
    std::string ComDispatch(const char *text);

    std::string ComCheckAction();
    std::string ComExecSchedule(char *args);
    std::string ComWarnShutdown(char *args);
    std::string ComGetScheduleList();
    std::string ComSetSchedule(char *args);
    std::string ComGetSchedule(char *args);
    std::string ComEraseSchedule(char *args);
    std::string ComCheckSchedule(char *args);
    std::string ComSetScheduleShutWarn(char *args);
    std::string ComGetScheduleShutWarn();
    std::string ComGetScheduleShutWarnDefault();
    std::string ComSearchSchedule(char *args);
    std::string ComGetNextShutdownInfo();
    std::string ComNotifyShutdown(char *args);

    void ReadSettingFile();
    bool WriteSettingFile(); // false when the file was not (wholly) saved
    bool canSaveSettingFile();
    void keepUnreadFile();

    void ImmediateExec(const Schedule &schedule);
    void ExecAction(const Schedule &schedule, int seconds);
    void SetExecMap(long long id);
    void CleanUpExecMap();
    bool storeIsFull(long long recordId) const;
    int lookAheadMinutes() const { return (db.GetShutwarn() + 59) / 60; }

    void SetRetarder(long long delayMs, const std::string &command);
    void SendLog(int eventId, const std::string &detail);
    std::string CallComponent(const std::string &target, const std::string &text);

    Connector *connector;
    Address address;
    ScheduleDB db;
    std::map<long long, ScheduleExec> execMap;
    EntryGate gate;
    // The file on disk holds something this run could not read; it is kept
    // under another name before the first save replaces it.
    bool fileUnread = false;
};
