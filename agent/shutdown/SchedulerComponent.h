#pragma once

#include "Address.h"
#include "AfterSave.h"
#include "CommunicationData.h"
#include "EntryGate.h"
#include "Receivable.h"
#include "SaveRollback.h"
#include "ScheduleDB.h"
#include "ScheduleExec.h"
#include "WallClockWatch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // A run whose minute the clock passed by more than this (a forward step,
    // a long stall) is not run late; it is reported as missed.
    static constexpr int MISSED_AFTER_MINUTES = 5;
    // A run found missed is reported and dropped only when it is still missed
    // this long after, so a step that is undone at once loses no run.
    static constexpr int MISSED_CONFIRM_MS = 3000;
    // The shortest warning of a run that is announced late.
    static constexpr int MIN_WARNING_SECONDS = 10;

    // clockSettleMs: how long a step of the wall clock must hold before it
    // is acted on (tests shorten it).
    explicit SchedulerComponent(Connector *connector,
                                int clockSettleMs = WallClockWatch::SETTLE_MS);
    ~SchedulerComponent() override;
    SchedulerComponent(const SchedulerComponent &) = delete;
    SchedulerComponent &operator=(const SchedulerComponent &) = delete;

    CommunicationData receive(CommunicationData message) override;
    // Compares the wall clock with the monotonic one; a step found is acted
    // on once it holds. For timers that run anyway to call.
    void lookAtClock();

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

    // A schedule change is in force, and acts (its event, its runs), once
    // it is on the disk: until then the file is saved with it and memory
    // stays without it; a save the disk refused drops it. False when it
    // could not be saved at once.
    bool saveChange(long long leftOut, std::shared_ptr<const Schedule> added,
                    std::function<void(bool late)> apply);
    // changedAtMs: the time the change was made, when it is in force later;
    // its event carries it.
    void applySet(long long recordId, const Schedule &added, long long changedAtMs);
    void applyErase(long long id, int eventId, const std::string &detail, long long changedAtMs);
    // Runs work of the component outside its commands, as they run: one at
    // a time, never inside another.
    void runAsCommand(std::function<void()> work);

    void ReadSettingFile();
    bool WriteSettingFile(); // false when the file was not (wholly) saved
    bool canSaveSettingFile();
    void keepUnreadFile();

    void ImmediateExec(const Schedule &schedule);
    // Posts the run after delayMs and warns of it with seconds; returns the
    // monotonic instant the run's command is due.
    long long ExecAction(const Schedule &schedule, int seconds, long long delayMs);
    void SetExecMap(long long id);
    void CleanUpExecMap();
    bool storeIsFull(long long recordId) const;
    int lookAheadMinutes() const { return (db.GetShutwarn() + 59) / 60; }

    void armMinuteCheck();
    // The instant the look-ahead minute of the minute containing nowMs begins.
    long long lookAheadLimitMs(long long nowMs) const;
    // Looks at every run whose instant lies after the last look-ahead limit
    // and up to this one (at least the look-ahead minute itself).
    std::string examineMinutes();
    struct Found
    {
        long long id = 0;
        int minute = 0;
    };
    // The runs at the instants in (afterMs, untilMs], by instant, shutdowns
    // first of those at one instant; runs a schedule has already had are
    // left out.
    std::multimap<long long, Found> runsBetween(long long afterMs, long long untilMs) const;
    // The runs of schedule in (afterMs, untilMs], by their instants.
    std::map<long long, Found> runsOf(const Schedule &schedule, long long afterMs,
                                      long long untilMs) const;
    // Registers the run and arms its warning; false when it joined the run
    // of another schedule at the same instant instead.
    bool announce(const Schedule &schedule, int minute, long long atMs, bool warnAtOnce);
    using RunsWith = std::vector<std::pair<long long, int>>;
    // Whether another schedule's pending run takes the instant; a self test's
    // gives way to a shutdown, whose run then takes over those in with.
    bool joinsRunAt(const Schedule &schedule, int minute, long long atMs, RunsWith &with);
    // The runs that were to be made with a dropped run at atMs.
    void passOn(const RunsWith &with, long long atMs);
    // Tells the users' countdown of a warned shutdown what is left of it, or
    // closes it when the run is past.
    void tellCountdown(ScheduleExec &run);
    // A warning that was given ends as a cancelled shutdown does.
    void endWarning(const Schedule &schedule, const ScheduleExec &run);
    static bool isPast(const ScheduleExec &run, long long nowMs)
    {
        return run.minuteMs < nowMs - MISSED_AFTER_MINUTES * 60000LL;
    }
    void warnRun(const Schedule &schedule, ScheduleExec &run);
    // Posts the wait toward the run's next step for what is left of it.
    void armWake(long long id, ScheduleExec &run);
    static bool isReplacedWake(long long dueSteadyMs);
    void reportMissed(const Schedule &schedule, int firstMinute, int lastMinute, int count,
                      int minutesPassed) const;
    // A stored last run that lies ahead of the clock: logged once; dropped
    // when the schedule has a run between the clock and it.
    void checkLastRunAhead(const Schedule &schedule, long long nowMs);
    void checkLastRunsAhead(long long nowMs);
    enum class Missed
    {
        No,
        Pending, // looked at again in a moment
        Dropped,
    };
    // A run whose minute lies too far back, and still does a moment later,
    // is reported and dropped.
    Missed dropIfMissed(const Schedule &schedule,
                        std::map<long long, ScheduleExec>::iterator entry);
    // The run of a schedule is not made: a warned shutdown is ended as a
    // cancelled one is, its countdown closed and the event log told.
    void dropRun(const Schedule &schedule, std::map<long long, ScheduleExec>::iterator entry);
    struct MissedRuns
    {
        int first = 0;
        int last = 0;
        long long firstMs = 0;
        long long lastMs = 0;
        int count = 0;
        long long seenSteadyMs = 0;
    };
    // Runs the minute checks found missed, by schedule id, until a check at
    // least MISSED_CONFIRM_MS later still finds them so.
    void settleMissedRuns(long long nowMs, long long limitMs);
    std::map<long long, MissedRuns> missedRuns;
    void clockStepped();
    // After the wall clock went back by backMs: a stored last run ahead of it
    // is moved back by the step when the step is at least as long as its
    // schedule repeats in there.
    void moveLastRunsBack(long long backMs);
    // Wall minus monotonic clock when the last step was acted on.
    long long clockOffsetMs = 0;
    int minimumWarning() const { return std::min(db.GetShutwarn(), MIN_WARNING_SECONDS); }
    int lastRunOf(long long id) const;
    std::string lastRunsToString() const;
    static std::map<long long, int> readLastRuns(char *text);

    void SetRetarder(long long delayMs, const std::string &command);
    // atMs: the time the event happened, when it is written later.
    void SendLog(int eventId, const std::string &detail, long long atMs = 0);
    std::string CallComponent(const std::string &target, const std::string &text);

    Connector *connector;
    Address address;
    ScheduleDB db;
    SaveRollback shutwarnRollback{"the schedule warning time"};
    // The schedule changes whose save is on its way, in the order made:
    // the id they leave out, the schedule they add (none for an erase).
    struct PendingChange
    {
        std::uint64_t key = 0;
        long long leftOut = 0;
        std::shared_ptr<const Schedule> added;
    };
    std::vector<PendingChange> pendingChanges;
    std::uint64_t lastChangeKey = 0;
    AfterSave afterSave;
    std::map<long long, ScheduleExec> execMap;
    EntryGate gate;
    bool dispatching = false;
    // The look-ahead limit of the last minute check; -1 before the first.
    long long lastLimitMs = -1;
    // The monotonic instant the minute check is armed for.
    long long checkWakeSteadyMs = 0;
    // By schedule id, the minute of the last run each schedule had; kept in
    // the settings file, so no run repeats after a backward step or a restart.
    std::map<long long, int> lastRuns;
    // The stored last runs ahead of the clock already logged.
    std::set<std::pair<long long, int>> aheadLogged;
    std::unique_ptr<WallClockWatch> clockWatch;
    // The file on disk holds something this run could not read; it is kept
    // under another name before the first save replaces it.
    bool fileUnread = false;
};
