#include "SchedulerComponent.h"

#include "AddressBuilder.h"
#include "CommonDirUtils.h"
#include "Connector.h"
#include "EscapeSequence.h"
#include "EventLogCommand.h"
#include "IniFile.h"
#include "LocalMinuteInstant.h"
#include "MessageGrammar.h"
#include "ScheduleClock.h"
#include "SharedConstants.h"
#include "WallClockWatch.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {
const char *const SECTION = "SCHEDULER";
const char *const KEY_VERSION = "VERSION";
const char *const KEY_SHUTWARN = "PRE_SHUTDOWN_WARNING_SECONDS";
const char *const KEY_DATA = "SCHEDULE_DATA";
const char *const KEY_LAST_RUNS = "LAST_RUN_DATA";
const char *const VERSION = "1.0.0";
const char *const PARSE_ERROR = "PARSE_ERROR";

// Reads "(%n)"; false when the arguments do not match.
bool readId(char *args, long long &id)
{
    // One value and the end marker Parse writes after it. Text behind the closing bracket is not
    // looked at.
    parameter v[2];
    char *p = args;
    if (Parse(&p, "(%n)", v, nullptr) != 0)
        return false;
    id = v[0].value.number;
    return true;
}

bool skipLiteral(char **text, const char *literal)
{
    // The literal is handed to Parse as a format, so it must not contain a percent sign. With no
    // conversions only the end marker is written, and *text moves past the literal when it
    // matches.
    parameter none[1];
    return Parse(text, literal, none, nullptr) == 0;
}

std::string braced(long long value)
{
    return "{" + std::to_string(value) + "}";
}

// The reply code of a record with a number the console never sends.
constexpr int OUT_OF_RANGE = -6;

// Says in the agent's log why a record was refused.
bool inConsoleRange(const Schedule &schedule, const char *where)
{
    if (schedule.IsInConsoleRange())
        return true;
    qWarning("%s refused: a value is out of range (item %d, repetition %d, days %d, "
             "start-up %d, start-up minutes %d)",
             where, schedule.item, schedule.repetition, schedule.repetitionDays,
             schedule.bootEnable, schedule.intervalMinutes);
    return false;
}

} // namespace

// The order matters. The address is connected first because loading a schedule may already post
// waits over the bus, and the file is read before the first check so that the check sees the
// stored schedules. That first ComCheckAction also starts the chain of minute checks.
SchedulerComponent::SchedulerComponent(Connector *connector, int clockSettleMs)
    : connector(connector)
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_SCHEDULER_CTRL);
    address = builder.createAddress();
    connector->connect(address, this);
    // The distance between the two clocks, against which clockStepped measures a step. When the
    // wall clock is set back one hour, the distance shrinks by 3600000 ms.
    clockOffsetMs = ScheduleClock::nowMs() - ScheduleClock::steadyMs();
    clockWatch = std::make_unique<WallClockWatch>([this] { clockStepped(); }, clockSettleMs);
    ReadSettingFile();
    ComCheckAction();
}

SchedulerComponent::~SchedulerComponent()
{
    WriteSettingFile();
    connector->disconnect(address, this);
}

void SchedulerComponent::lookAtClock()
{
    if (clockWatch)
        clockWatch->holds();
}

std::string SchedulerComponent::settingFilePath()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return dirs->concatPath(dirs->getIniDir(), "scheduler.ini");
}

CommunicationData SchedulerComponent::receive(CommunicationData message)
{
    gate.Enter();
    // Marks that a command of this component is running. While it is set, clockStepped puts itself
    // off and runAsCommand does its work directly, without entering the gate a second time.
    dispatching = true;
    std::printf("SchedulerComponent::received : %s\n", message.getMessage().c_str());
    const std::string reply = ComDispatch(message.getMessage().c_str());
    dispatching = false;
    // Only these two replies count as errors in the printed trace. A refusal with a code, such as
    // "RES_SET_SCHEDULE{-1}", is printed as a success.
    if (reply == PARSE_ERROR || reply == "UNKNOWN_COMMAND")
        std::printf("ERROR : %d\n", -1);
    else
        std::printf("SUCCESS : %d\n", 0);
    std::fflush(stdout);
    gate.Leave();
    return CommunicationData(reply);
}

std::string SchedulerComponent::ComDispatch(const char *message)
{
    // A writable copy, since the parse functions move through a char pointer. After GetID the
    // cursor stands behind the name, and the handler gets the arguments from there.
    std::vector<char> text(message, message + std::strlen(message) + 1);
    // The name area is sized from the text, so no name is too long for it.
    std::vector<char> area(text.size() + 1);
    char *cursor = text.data();
    char *a = area.data();
    if (GetID(&cursor, &a) != 0)
        return PARSE_ERROR;
    const std::string name = area.data();

    using Handler = std::string (*)(SchedulerComponent *, char *);
    // The lambdas capture nothing, so they convert to plain function pointers and one static table
    // serves every instance; the component comes in as self. Commands that take no arguments
    // ignore whatever follows the name.
    static const std::map<std::string, Handler> handlers = {
        {"CHECK_ACTION", [](SchedulerComponent *self, char *) { return self->ComCheckAction(); }},
        {"EXEC_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComExecSchedule(args); }},
        {"WARN_SHUTDOWN",
         [](SchedulerComponent *self, char *args) { return self->ComWarnShutdown(args); }},
        {"GET_SCHEDULE_LIST",
         [](SchedulerComponent *self, char *) { return self->ComGetScheduleList(); }},
        {"SET_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComSetSchedule(args); }},
        {"GET_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComGetSchedule(args); }},
        {"ERASE_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComEraseSchedule(args); }},
        {"CHECK_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComCheckSchedule(args); }},
        {"SET_SCHEDULE_SHUTWARN",
         [](SchedulerComponent *self, char *args) { return self->ComSetScheduleShutWarn(args); }},
        {"GET_SCHEDULE_SHUTWARN",
         [](SchedulerComponent *self, char *) { return self->ComGetScheduleShutWarn(); }},
        {"GET_SCHEDULE_DEFAULT_SHUTWARN",
         [](SchedulerComponent *self, char *) { return self->ComGetScheduleShutWarnDefault(); }},
        {"SEARCH_SCHEDULE",
         [](SchedulerComponent *self, char *args) { return self->ComSearchSchedule(args); }},
        {"GET_NEXT_SHUTDOWN_INFO",
         [](SchedulerComponent *self, char *) { return self->ComGetNextShutdownInfo(); }},
        {"NOTIFY_SHUTDOWN",
         [](SchedulerComponent *self, char *args) { return self->ComNotifyShutdown(args); }},
    };
    const auto handler = handlers.find(name);
    if (handler != handlers.end())
        return handler->second(this, cursor);
    return "UNKNOWN_COMMAND";
}

// --- running the schedules ---------------------------------------------------

std::string SchedulerComponent::ComCheckAction()
{
    // A check that a re-armed one replaced still looks, but arms no second
    // chain of checks.
    if (!isReplacedWake(checkWakeSteadyMs))
        armMinuteCheck();
    // A step not yet seen to hold: the look comes when it does.
    if (clockWatch && !clockWatch->holds())
        return "FOUND_NO_ACTION";
    // The next check has been armed by now, here or by the check that replaced this one, so the
    // chain goes on whatever this look finds.
    return examineMinutes();
}

void SchedulerComponent::armMinuteCheck()
{
    // The time to the next full minute: at 12:00:15.250 it is 44750 ms. On an exact minute it is
    // 60000 and not 0, so a check does not follow itself at once. A check that comes a little late
    // shortens the next wait, so delays do not add up.
    const long long delay = 60000 - ScheduleClock::nowMs() % 60000;
    checkWakeSteadyMs = ScheduleClock::steadyMs() + delay;
    SetRetarder(delay, "CHECK_ACTION");
}

namespace {
long long minuteStartMs(long long ms)
{
    // The double remainder rounds down for instants before 1970 as well: -1 gives -60000, where a
    // plain remainder would give 0.
    return ms - ((ms % 60000) + 60000) % 60000;
}

// Local minutes around an instant that may stand for instants near it: a
// zone's offset changes by at most this at once.
constexpr int OFFSET_CHANGE_MINUTES = 180;
} // namespace

long long SchedulerComponent::lookAheadLimitMs(long long nowMs) const
{
    // Counted from the start of the minute, so every look within one minute has the same limit.
    // With 11 minutes of look-ahead, 12:00:05 and 12:00:50 both give 12:11. ImmediateExec relies
    // on this to cover what the minute check has already passed.
    return minuteStartMs(nowMs) + lookAheadMinutes() * 60000LL;
}

// Announces the runs between the last look's limit and this one's. A run found too far in the past
// is not announced but noted in missedRuns, for settleMissedRuns to judge at a later check. The
// reply names only the last run of note, since one check can find several.
std::string SchedulerComponent::examineMinutes()
{
    const long long nowMs = ScheduleClock::nowMs();
    const long long limit = lookAheadLimitMs(nowMs);
    // A check that comes late, or after a forward step, also looks at the
    // instants it skipped; after a backward step it looks at the look-ahead
    // minute again.
    const long long after = lastLimitMs >= 0 && lastLimitMs < limit ? lastLimitMs : limit - 60000;
    // With 11 minutes of look-ahead, the check of 12:01 ends at 12:12. If the next one comes only
    // at 12:05, it looks at the instants after 12:12 up to 12:16, so none is skipped or seen
    // twice.
    lastLimitMs = limit;
    // Comes before the runs are listed: runsOf starts after the stored last run, so one left far
    // ahead by a wrong clock would hide the runs before it.
    checkLastRunsAhead(nowMs);
    // An executed run left in the map would make the loop below take a new run of the same
    // schedule for one already announced.
    CleanUpExecMap();
    settleMissedRuns(nowMs, limit);
    const std::multimap<long long, Found> runs = runsBetween(after, limit);
    if (runs.empty())
        return "FOUND_NO_ACTION";
    std::string reply;
    for (const auto &entry : runs) {
        const long long atMs = entry.first;
        const int minute = entry.second.minute;
        const long long id = entry.second.id;
        // The map holds one run for each schedule, and an announced one is not replaced by a later
        // find.
        if (execMap.count(id) != 0) {
            reply = "ALREADY_PUBLISHED" + braced(id);
            continue;
        }
        // The runs come in rising order of instant, so the first one noted sets first and the time
        // it was seen, and each later one moves last. A jump over three runs of a daily schedule
        // gives one entry with count 3 and later one report.
        if (atMs < nowMs - MISSED_AFTER_MINUTES * 60000LL) {
            // Reported by a later check that still finds it missed.
            MissedRuns &m = missedRuns[id];
            if (m.count == 0) {
                m.first = minute;
                m.firstMs = atMs;
                m.seenSteadyMs = ScheduleClock::steadyMs();
            }
            m.last = minute;
            m.lastMs = atMs;
            ++m.count;
            reply = "FOUND_NO_ACTION";
            continue;
        }
        // The id was listed from db just above, so the result of the lookup is not tested.
        Schedule *schedule = nullptr;
        db.Get(id, schedule);
        if (announce(*schedule, minute, atMs, false))
            reply = "PUBLISHED_WARN_SHUTDOWN_COMMAND" + braced(id);
        else if (reply.empty())
            reply = "FOUND_NO_ACTION";
    }
    // A moment later, to report them or find that the clock came back.
    if (!missedRuns.empty())
        SetRetarder(MISSED_CONFIRM_MS, "CHECK_ACTION");
    return reply;
}

std::map<long long, SchedulerComponent::Found>
SchedulerComponent::runsOf(const Schedule &schedule, long long afterMs, long long untilMs) const
{
    // The schedule lists local minutes while the window is given in instants, and a zone change
    // can shift one against the other. So the list is searched three hours wider on both sides,
    // and each candidate is then kept or left by its true instant. For a window from 12:11 to
    // 12:12 the local minutes 09:11 to 15:12 are tried.
    std::map<long long, Found> runs;
    const int done = lastRunOf(schedule.GetID());
    const int lowest = LocalMinuteInstant::minuteAt(afterMs) - OFFSET_CHANGE_MINUTES;
    const int highest = LocalMinuteInstant::minuteAt(untilMs) + OFFSET_CHANGE_MINUTES;
    const std::vector<Action> &actions = schedule.actionList.actions;
    // Starting after the last run made keeps a run from being found again, for example when the
    // clock was set back a few minutes.
    for (int i = schedule.actionList.Next(std::max(lowest - 1, done));
         i >= 0 && i < static_cast<int>(actions.size()) && actions[i].start <= highest; ++i) {
        // Of a minute that comes twice, the first instance after the last look.
        const long long at = LocalMinuteInstant::instantMs(actions[i].start, afterMs + 1);
        if (at > afterMs && at <= untilMs)
            runs.emplace(at, Found{schedule.GetID(), actions[i].start});
    }
    return runs;
}

std::multimap<long long, SchedulerComponent::Found>
SchedulerComponent::runsBetween(long long afterMs, long long untilMs) const
{
    // Equal instants keep the order of insertion: the shutdowns go in first.
    std::multimap<long long, Found> runs;
    // With the shutdowns first, a self test of the same instant joins the shutdown already
    // announced, and joinsRunAt does not have to swap the two.
    for (const int item : {0, 1}) {
        for (const auto &s : db.schedules) {
            if (s->GetItem() != item)
                continue;
            const std::map<long long, Found> own = runsOf(*s, afterMs, untilMs);
            runs.insert(own.begin(), own.end());
        }
    }
    return runs;
}

// Registers the run and arms the wait for its warning. False means that it joined another run of
// the same instant and has no entry of its own. With warnAtOnce a warning already due is given
// here; otherwise even an overdue one goes through the retarder with a delay of 0.
bool SchedulerComponent::announce(const Schedule &schedule, int minute, long long atMs,
                                  bool warnAtOnce)
{
    RunsWith with;
    if (joinsRunAt(schedule, minute, atMs, with))
        return false;
    const long long id = schedule.GetID();
    SetExecMap(id);
    // SetExecMap has just put a fresh entry here, so the list of joined runs can only be moved in
    // now. The reference stays valid while other entries of the map come and go.
    ScheduleExec &run = execMap[id];
    run.with = std::move(with);
    run.runMinute = minute;
    run.minuteMs = atMs;
    run.runMs = atMs;
    // A run at 12:11 with a warning time of 600 s is warned of at 12:01. The value is fixed here,
    // so a later change of the warning time does not move a run already announced.
    run.warnMs = run.runMs - db.GetShutwarn() * 1000LL;
    if (warnAtOnce && run.warnMs <= ScheduleClock::nowMs())
        warnRun(schedule, run);
    else
        armWake(id, run);
    return true;
}

namespace {
void logRunsWith(long long id, long long otherId, long long atMs)
{
    Datetime at;
    at.SetMinutes(LocalMinuteInstant::minuteAt(atMs));
    qWarning("schedule %lld runs with schedule %lld at %s", id, otherId, at.ToString().c_str());
}
} // namespace

// Keeps runs of different schedules at one instant together under a single entry. A run joins a
// waiting shutdown, and a self test also joins a waiting self test; then the result is true. When
// a shutdown meets a waiting self test it takes over: that entry and all that joined it move into
// with, and the caller announces the shutdown.
bool SchedulerComponent::joinsRunAt(const Schedule &schedule, int minute, long long atMs,
                                    RunsWith &with)
{
    const long long id = schedule.GetID();
    for (auto it = execMap.begin(); it != execMap.end(); ++it) {
        ScheduleExec &other = it->second;
        if (it->first == id || other.executed || other.minuteMs != atMs)
            continue;
        if (other.item == 0 || schedule.GetItem() != 0) {
            const bool listed = std::any_of(other.with.begin(), other.with.end(),
                                            [id](const auto &w) { return w.first == id; });
            if (!listed) {
                other.with.emplace_back(id, minute);
                logRunsWith(id, it->first, atMs);
            }
            return true;
        }
        // Not yet warned of (a self test never is): nothing to end.
        with = std::move(other.with);
        with.emplace_back(it->first, other.runMinute);
        logRunsWith(it->first, id, atMs);
        // This ends other and the iterator, so the function must return at once and everything
        // needed from the entry is taken before.
        execMap.erase(it);
        return false;
    }
    return false;
}

// When a dropped run leaves others that had joined it, each stands for itself again: reported if
// its instant is too far past, announced otherwise. The first one announced gets the entry and the
// rest join it through joinsRunAt. Schedules that were erased, have already made that run or are
// already announced are left out.
void SchedulerComponent::passOn(const RunsWith &with, long long atMs)
{
    const long long nowMs = ScheduleClock::nowMs();
    for (const auto &w : with) {
        Schedule *schedule = nullptr;
        if (db.Get(w.first, schedule) != 0 || w.second <= lastRunOf(w.first) ||
            execMap.count(w.first) != 0)
            continue;
        if (atMs < nowMs - MISSED_AFTER_MINUTES * 60000LL)
            reportMissed(*schedule, w.second, w.second, 1,
                         static_cast<int>((nowMs - atMs) / 60000));
        else
            announce(*schedule, w.second, atMs, true);
    }
}

void SchedulerComponent::tellCountdown(ScheduleExec &run)
{
    const long long now = ScheduleClock::nowMs();
    // Set anew each time, so a countdown closed for a run that seemed past opens again when the
    // clock comes back.
    run.countdownClosed = isPast(run, now);
    const long long left = std::max(0LL, run.runMs - now);
    // Rounded up, so 1500 ms are told as 2 s and the users do not see 0 while time is left. The
    // value -1 closes the countdown.
    const std::string seconds = run.countdownClosed ? "-1" : std::to_string((left + 999) / 1000);
    CallComponent(ADDR_KEY_TRAY_ICON_CTRL, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(" + seconds + ")");
}

void SchedulerComponent::endWarning(const Schedule &schedule, const ScheduleExec &run)
{
    // Only a warned shutdown that was not made has something to take back; a self test is never
    // shown to the users. The entry must still exist here, so callers drop it afterwards.
    if (!run.warned || run.executed || run.item != 0)
        return;
    SendLog(Schedule::EVENT_ID_CANCELLED, schedule.ExecTimeToString());
    if (!run.countdownClosed)
        CallComponent(ADDR_KEY_TRAY_ICON_CTRL, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)");
}

void SchedulerComponent::warnRun(const Schedule &schedule, ScheduleExec &run)
{
    const long long now = ScheduleClock::nowMs();
    // A warning that comes late still leaves the users its shortest time.
    run.runMs = std::max(run.runMs, now + minimumWarning() * 1000LL);
    const long long left = run.runMs - now;
    run.warned = true;
    run.wakeSteadyMs = ExecAction(schedule, static_cast<int>((left + 999) / 1000), left);
}

// Posts the wait for the run's next step: the warning while it is not warned, the run itself
// afterwards. Waits posted earlier are not withdrawn. They still arrive, and isReplacedWake knows
// them by the later instant noted here.
void SchedulerComponent::armWake(long long id, ScheduleExec &run)
{
    const long long now = ScheduleClock::nowMs();
    const long long delay = std::max(0LL, (run.warned ? run.runMs : run.warnMs) - now);
    run.wakeSteadyMs = ScheduleClock::steadyMs() + delay;
    SetRetarder(delay,
                (run.warned ? "EXEC_SCHEDULE(" : "WARN_SHUTDOWN(") + std::to_string(id) + ")");
}

bool SchedulerComponent::isReplacedWake(long long dueSteadyMs)
{
    // The retarder never hands a command over before its time; half its tick
    // covers the rounding of the two clocks' readings.
    return ScheduleClock::steadyMs() < dueSteadyMs - 500;
}

void SchedulerComponent::reportMissed(const Schedule &schedule, int firstMinute, int lastMinute,
                                      int count, int minutesPassed) const
{
    Datetime first;
    first.SetMinutes(firstMinute);
    Datetime last;
    last.SetMinutes(lastMinute);
    if (count == 1)
        qWarning("schedule %lld (%s %s) missed its run of %s: the clock passed it by %d minutes; "
                 "not run",
                 schedule.GetID(), schedule.GetItem() == 0 ? "shutdown" : "self test",
                 schedule.ExecTimeToString().c_str(), first.ToString().c_str(), minutesPassed);
    else
        qWarning("schedule %lld (%s %s) missed %d runs from %s to %s: the clock passed them; "
                 "not run",
                 schedule.GetID(), schedule.GetItem() == 0 ? "shutdown" : "self test",
                 schedule.ExecTimeToString().c_str(), count, first.ToString().c_str(),
                 last.ToString().c_str());
}

// Judges a run whose wake has come. It is dropped only when it is still past after
// MISSED_CONFIRM_MS on the monotonic clock, so a clock set wrong and corrected at once costs no
// run. After Dropped the iterator and every reference to the run are invalid, and the caller must
// return without using them.
SchedulerComponent::Missed
SchedulerComponent::dropIfMissed(const Schedule &schedule,
                                 std::map<long long, ScheduleExec>::iterator entry)
{
    const long long nowMs = ScheduleClock::nowMs();
    ScheduleExec &run = entry->second;
    if (!isPast(run, nowMs)) {
        // The clock came back, so a later miss gets its full time for confirmation again.
        run.missedSteadyMs = 0;
        return Missed::No;
    }
    const long long steady = ScheduleClock::steadyMs();
    if (run.missedSteadyMs == 0 || steady - run.missedSteadyMs < MISSED_CONFIRM_MS) {
        if (run.missedSteadyMs == 0) {
            run.missedSteadyMs = steady;
            // The users are not left counting down to it meanwhile.
            if (run.warned && run.item == 0 && !run.countdownClosed)
                tellCountdown(run);
        }
        // Looked at again once a step that is undone at once would be.
        const long long delay = run.missedSteadyMs + MISSED_CONFIRM_MS - steady;
        run.wakeSteadyMs = steady + delay;
        SetRetarder(delay, (run.warned ? "EXEC_SCHEDULE(" : "WARN_SHUTDOWN(") +
                               std::to_string(schedule.GetID()) + ")");
        return Missed::Pending;
    }
    reportMissed(schedule, run.runMinute, run.runMinute, 1,
                 static_cast<int>((nowMs - run.minuteMs) / 60000));
    dropRun(schedule, entry);
    return Missed::Dropped;
}

// The order is fixed: the warning is taken back while the entry exists, the joined runs and the
// instant are saved out of it, and they are passed on only after the erase. Otherwise joinsRunAt
// would find the dropped run and let them join it again.
void SchedulerComponent::dropRun(const Schedule &schedule,
                                 std::map<long long, ScheduleExec>::iterator entry)
{
    endWarning(schedule, entry->second);
    const RunsWith with = std::move(entry->second.with);
    const long long atMs = entry->second.minuteMs;
    execMap.erase(entry);
    passOn(with, atMs);
}

// Closes the entries that examineMinutes noted. One still missed waits for its confirmation time
// and is then reported; one no longer missed is announced as long as it lies within the
// look-ahead, is not announced and was not made. One beyond limitMs is forgotten here, because a
// later check reaches it in the normal way.
void SchedulerComponent::settleMissedRuns(long long nowMs, long long limitMs)
{
    const long long steady = ScheduleClock::steadyMs();
    for (auto it = missedRuns.begin(); it != missedRuns.end();) {
        const MissedRuns &m = it->second;
        Schedule *schedule = nullptr;
        if (db.Get(it->first, schedule) != 0) {
            it = missedRuns.erase(it);
            continue;
        }
        // Judged by the latest of the noted runs: when the clock comes back over that one, only it
        // is announced and the earlier ones are not reported.
        const bool stillMissed = m.lastMs < nowMs - MISSED_AFTER_MINUTES * 60000LL;
        if (stillMissed && steady - m.seenSteadyMs < MISSED_CONFIRM_MS) {
            ++it;
            continue;
        }
        if (stillMissed) {
            reportMissed(*schedule, m.first, m.last, m.count,
                         static_cast<int>((nowMs - m.firstMs) / 60000));
        } else if (m.lastMs <= limitMs && execMap.count(it->first) == 0 &&
                   m.last > lastRunOf(it->first)) {
            // The clock came back over it: late, not missed.
            announce(*schedule, m.last, m.lastMs, false);
        }
        it = missedRuns.erase(it);
    }
}

// Brings everything that depends on the wall clock in line after a step: the listed runs, the last
// runs, the waits and the shown countdown. The minute check is then armed anew and a look made at
// once, since the step may have passed runs or brought them back.
void SchedulerComponent::clockStepped()
{
    // Never inside a command of this component (a bus call it makes may run
    // events): the step is looked at once the command has left.
    if (dispatching) {
        // With the watch as context object, Qt drops the call when the watch is destroyed first,
        // so it cannot reach a component that is gone.
        QTimer::singleShot(0, clockWatch.get(), [this] { clockStepped(); });
        return;
    }
    gate.Enter();
    dispatching = true;
    qInfo("SchedulerComponent: the wall clock was stepped; the schedule's waits are re-armed");
    std::printf("SchedulerComponent::clock stepped\n");
    std::fflush(stdout);
    const long long offset = ScheduleClock::nowMs() - ScheduleClock::steadyMs();
    const long long stepMs = offset - clockOffsetMs;
    clockOffsetMs = offset;
    // The runs are listed from the day they were listed on: a step back over
    // days needs the days it went back to.
    for (auto &s : db.schedules) {
        // SetActionList only adds runs, so the old ones have to go first.
        s->actionList.Clear();
        s->SetActionList();
    }
    // Must come before examineMinutes, which leaves out runs up to the stored last one. After a
    // step forward the last runs already lie behind the clock and stay as they are.
    if (stepMs < 0)
        moveLastRunsBack(-stepMs);
    for (auto &entry : execMap) {
        ScheduleExec &run = entry.second;
        if (run.executed)
            continue;
        armWake(entry.first, run);
        // The countdown the users see follows the run's new distance.
        if (run.warned && run.item == 0)
            tellCountdown(run);
    }
    // This notes a new due time, by which the check posted before the step is known as replaced
    // and arms no second chain.
    armMinuteCheck();
    examineMinutes();
    dispatching = false;
    gate.Leave();
}

std::string SchedulerComponent::ComWarnShutdown(char *args)
{
    // The retarder's answer to armWake for a run not yet warned. The reply "ALREADY_PUBLISHED"
    // also covers a wake that is ignored because another wait is already under way for the run.
    long long id = 0;
    if (!readId(args, id))
        return PARSE_ERROR;
    Schedule *schedule = nullptr;
    if (db.Get(id, schedule) != 0)
        return "SCHEDULE_DB_ERROR" + braced(id);
    const auto entry = execMap.find(id);
    // Its run was dropped (missed, or cancelled by a shutdown): a warning
    // would announce a shutdown that never comes.
    if (entry == execMap.end())
        return "NOT_FOUND" + braced(id);
    ScheduleExec &run = entry->second;
    if (run.warned || run.executed || isReplacedWake(run.wakeSteadyMs))
        return "ALREADY_PUBLISHED" + braced(id);
    // A step not yet seen to hold: the wait is armed again when it does.
    if (clockWatch && !clockWatch->holds())
        return "ALREADY_PUBLISHED" + braced(id);
    // Tested before the early case and before any warning, so that users are not told of a
    // shutdown whose time has passed. With any result but No, run may already be gone.
    const Missed missed = dropIfMissed(*schedule, entry);
    if (missed != Missed::No)
        return missed == Missed::Pending ? "ALREADY_PUBLISHED" + braced(id)
                                         : "NOT_FOUND" + braced(id);
    // Early: the wall clock went back since the wait was posted.
    if (ScheduleClock::nowMs() < run.warnMs) {
        armWake(id, run);
        return "PUBLISHED_WARN_SHUTDOWN_COMMAND" + braced(id);
    }
    warnRun(*schedule, run);
    return "PUBLISHED_EXEC_SCHEDULE_COMMAND" + braced(id);
}

// Makes a warned run when its wait ends. A command that fits no current wait changes nothing, an
// early one is armed again, and a missed run or one already made is dropped. What remains is
// recorded in lastRuns, sent and saved.
std::string SchedulerComponent::ComExecSchedule(char *args)
{
    long long id = 0;
    if (!readId(args, id))
        return PARSE_ERROR;
    auto entry = execMap.find(id);
    if (entry == execMap.end())
        return "NOT_FOUND" + braced(id);
    Schedule *schedule = nullptr;
    if (db.Get(id, schedule) != 0)
        return "SCHEDULE_DB_ERROR" + braced(id);
    ScheduleExec &run = entry->second;
    if (run.executed)
        return "SCHEDULE_EXECUTED" + braced(id);
    // Not warned yet: a command of an earlier, cancelled run of this schedule.
    if (!run.warned || isReplacedWake(run.wakeSteadyMs))
        return "ALREADY_PUBLISHED" + braced(id);
    if (clockWatch && !clockWatch->holds())
        return "ALREADY_PUBLISHED" + braced(id);
    // runMs can lie after the scheduled minute when the warning came late, so this test also
    // protects the users' shortest warning time.
    if (ScheduleClock::nowMs() < run.runMs) {
        armWake(id, run);
        return "PUBLISHED_EXEC_SCHEDULE_COMMAND" + braced(id);
    }
    const Missed missed = dropIfMissed(*schedule, entry);
    if (missed != Missed::No)
        return missed == Missed::Pending ? "ALREADY_PUBLISHED" + braced(id)
                                         : "NOT_FOUND" + braced(id);
    // The clock may have been set back after this minute's run was made, or a joined run may have
    // covered it. Dropping the entry here keeps the computer from being shut down twice for one
    // run.
    if (run.runMinute <= lastRunOf(id)) {
        qWarning("schedule %lld: the run of minute %d has already been made; not run again", id,
                 run.runMinute);
        dropRun(*schedule, entry);
        return "NOT_FOUND" + braced(id);
    }
    // The scheduled minute is recorded and not the moment it was made, since runsOf compares it
    // with the listed minutes.
    lastRuns[id] = run.runMinute;
    // Joined runs count as made although no command of their own is sent. For shutdown 5 joined by
    // self test 3 only the shutdown goes out, and both get their last run. A schedule erased
    // meanwhile is skipped, and a last run is never moved back.
    for (const auto &w : run.with) {
        if (db.IsExistent(w.first) && w.second > lastRunOf(w.first))
            lastRuns[w.first] = w.second;
    }
    if (schedule->GetItem() == 0)
        SendLog(schedule->EventIDofShutdown(), schedule->ExecTimeToString());
    run.Exec([this](const std::string &target, const std::string &text) {
        CallComponent(target, text);
    });
    WriteSettingFile();
    return "SCHEDULE_EXECUTED" + braced(id);
}

long long SchedulerComponent::ExecAction(const Schedule &schedule, int seconds, long long delayMs)
{
    // Read before the bus calls, so the time they take does not put the noted instant after the
    // retarder's own, which would make the right wake look replaced.
    const long long due = ScheduleClock::steadyMs() + delayMs;
    SetRetarder(delayMs, "EXEC_SCHEDULE(" + std::to_string(schedule.GetID()) + ")");
    // A self test gets its wait but no warning event and no countdown.
    if (schedule.GetItem() == 0) {
        SendLog(schedule.EventIDofWarning(), schedule.ExecTimeToString());
        CallComponent(ADDR_KEY_TRAY_ICON_CTRL,
                      "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(" + std::to_string(seconds) + ")");
    }
    return due;
}

void SchedulerComponent::ImmediateExec(const Schedule &schedule)
{
    const long long nowMs = ScheduleClock::nowMs();
    // As in examineMinutes, a stale last run has to go before the runs are listed.
    checkLastRunAhead(schedule, nowMs);
    // The minute check of this minute has already looked at its look-ahead
    // minute, and the next one looks a minute further: a run after this
    // minute and at or before that one is announced here or never.
    const std::map<long long, Found> runs =
        runsOf(schedule, minuteStartMs(nowMs), lookAheadLimitMs(nowMs));
    // Only the earliest run is taken, since a schedule has one entry in the map. At 12:00:20 with
    // 11 minutes of look-ahead, a run at 12:05 is announced and, if its warning is due, warned of
    // at once; one at 12:00 is not made.
    if (!runs.empty())
        announce(schedule, runs.begin()->second.minute, runs.begin()->first, true);
}

void SchedulerComponent::checkLastRunsAhead(long long nowMs)
{
    for (const auto &s : db.schedules)
        checkLastRunAhead(*s, nowMs);
}

// Forgets a last run that a wrong clock left in the future, because runsOf would skip every run up
// to it. For a daily run at 12:00 last made on 20 June, a clock at 10 June has earlier runs to
// come, so the record goes. At 19 June 13:00 the next listed run is the recorded one itself, so it
// stays.
void SchedulerComponent::checkLastRunAhead(const Schedule &schedule, long long nowMs)
{
    const long long id = schedule.GetID();
    const int last = lastRunOf(id);
    if (last < 0)
        return;
    const long long limit = lookAheadLimitMs(nowMs);
    // Ahead only when even its first instance is.
    if (LocalMinuteInstant::instantMs(last, std::numeric_limits<long long>::min()) <= limit)
        return;
    // A run of the schedule lies between the clock and the stored one: the
    // clock was set back by more than the schedule repeats in, or ran ahead
    // when the run was made. A step back shorter than that leaves the stored
    // run the next one, and it still is not made twice.
    const int index = schedule.actionList.Next(LocalMinuteInstant::minuteAt(nowMs));
    const bool stale = index >= 0 && schedule.actionList.actions[index].start < last;
    // The check comes every minute; the set lets each pair of schedule and last run be logged
    // once.
    if (aheadLogged.insert({id, last}).second) {
        Datetime at;
        at.SetMinutes(last);
        qWarning("schedule %lld (%s %s): its last run, %s, lies ahead of the clock; %s", id,
                 schedule.GetItem() == 0 ? "shutdown" : "self test",
                 schedule.ExecTimeToString().c_str(), at.ToString().c_str(),
                 stale ? "the clock ran ahead when it was made, the runs before it are made"
                       : "it is not made again");
    }
    if (stale)
        lastRuns.erase(id);
}

// After a step back, moves last runs that now lie ahead by the same distance, so that the runs in
// between are made. A daily run recorded for 20 June 12:00 becomes 18 June 12:00 when the clock
// goes back two days, and the one of 19 June is free to come. A schedule that does not repeat
// keeps its record and is not run again.
void SchedulerComponent::moveLastRunsBack(long long backMs)
{
    // The two clocks are read one after the other: the step is taken to the
    // second, as the wall clock is set.
    backMs = (backMs + 500) / 1000 * 1000;
    const long long nowMs = ScheduleClock::nowMs();
    bool moved = false;
    for (const auto &s : db.schedules) {
        const long long id = s->GetID();
        const int last = lastRunOf(id);
        if (last < 0)
            continue;
        const long long lastMs =
            LocalMinuteInstant::instantMs(last, std::numeric_limits<long long>::min());
        // One behind the clock stops no run to come.
        if (lastMs <= nowMs)
            continue;
        // A shorter step leaves it the next run, which is not made twice.
        const int repeat = s->RepetitionMinutesBefore(last);
        // The allowance of STEP_MS lets a step just short of one whole repetition still count as
        // one.
        if (repeat == 0 || backMs < repeat * 60000LL - WallClockWatch::STEP_MS)
            continue;
        // It names the run that was due when it was made.
        const int earlier = LocalMinuteInstant::minuteAt(lastMs - backMs);
        lastRuns[id] = earlier;
        Datetime from;
        from.SetMinutes(last);
        Datetime to;
        to.SetMinutes(earlier);
        qWarning("schedule %lld (%s %s): the clock went back by %lld s; its last run, %s, was "
                 "made before and is taken as made at %s",
                 id, s->GetItem() == 0 ? "shutdown" : "self test", s->ExecTimeToString().c_str(),
                 backMs / 1000, from.ToString().c_str(), to.ToString().c_str());
        moved = true;
    }
    if (moved)
        WriteSettingFile();
}

void SchedulerComponent::SetExecMap(long long id)
{
    Schedule *schedule = nullptr;
    if (db.Get(id, schedule) != 0)
        return;
    // Replaces any entry the schedule had. The fields are copied, so the run keeps the values it
    // was announced with.
    execMap[id] = ScheduleExec(schedule->GetItem(), schedule->GetBootEnable(),
                               schedule->GetIntervalMinutes());
}

void SchedulerComponent::CleanUpExecMap()
{
    const Datetime now;
    for (auto it = execMap.begin(); it != execMap.end();) {
        // Only executed runs expire; one still waiting stays until it is made or dropped.
        if (it->second.IsExpired(now))
            it = execMap.erase(it);
        else
            ++it;
    }
}

int SchedulerComponent::lastRunOf(long long id) const
{
    const auto found = lastRuns.find(id);
    // -1 lies below every listed minute, so callers can compare with it without asking whether the
    // schedule has run.
    return found == lastRuns.end() ? -1 : found->second;
}

std::string SchedulerComponent::ComNotifyShutdown(char *args)
{
    long long n = 0;
    if (!readId(args, n))
        return PARSE_ERROR;
    // Only the number 0 clears the announced runs; with any other they stay.
    if (n != 0)
        return "RES_NOTIFY_SHUTDOWN{PASSED}";
    // The shutdown that starts takes the place of every announced run.
    for (const auto &entry : execMap) {
        Schedule *schedule = nullptr;
        if (db.Get(entry.first, schedule) == 0)
            endWarning(*schedule, entry.second);
    }
    // The entries go without passOn, so runs that had joined them are not announced in their
    // place. Waits still with the retarder find no entry later and are answered "NOT_FOUND".
    execMap.clear();
    return "RES_NOTIFY_SHUTDOWN{ERASED}";
}

// --- console commands --------------------------------------------------------

std::string SchedulerComponent::ComGetScheduleList()
{
    return "RES_GET_SCHEDULE_LIST{0}" + db.ToString();
}

bool SchedulerComponent::storeIsFull(long long recordId) const
{
    // A record that replaces a stored schedule takes that one's place.
    const int limit = db.IsExistent(recordId) ? MAX_SCHEDULES + 1 : MAX_SCHEDULES;
    return db.GetScheduleCount() >= limit;
}

// Checks the record, then stores it through saveChange under a new id, also when it replaces a
// schedule. The code tells the reason: -6 a number out of range, -4 too many exception dates, -1 a
// full store, -5 a file that cannot be saved. Conflicts are not tested here; ComCheckSchedule
// reports those.
std::string SchedulerComponent::ComSetSchedule(char *args)
{
    char *p = args;
    auto schedule = std::make_unique<Schedule>();
    if (!skipLiteral(&p, "(") || !schedule->ParseSchedule(&p))
        return PARSE_ERROR;
    if (!inConsoleRange(*schedule, "SET_SCHEDULE"))
        return "RES_SET_SCHEDULE" + braced(OUT_OF_RANGE);
    if (schedule->GetExceptDatesCount() > MAX_EXCEPT_DATES)
        return "RES_SET_SCHEDULE{-4}";
    const long long recordId = schedule->GetID();
    if (storeIsFull(recordId))
        return "RES_SET_SCHEDULE{-1}";
    // A change that cannot be saved is refused before it is made, so the
    // running schedules always match the file.
    if (!canSaveSettingFile())
        return "RES_SET_SCHEDULE{-5}";
    // Its id now, for the reply; the schedule itself is in force once it is
    // on the disk.
    std::shared_ptr<Schedule> added(schedule.release());
    added->SetNewID();
    const long long newId = added->GetID();
    // Noted now because the save may end later; the event then carries the time of the request.
    // The value 0 is passed when the change was not late.
    const long long changedAt = ScheduleClock::nowMs();
    if (!saveChange(recordId, added, [this, recordId, added, changedAt](bool late) {
            applySet(recordId, *added, late ? changedAt : 0);
        }))
        return "RES_SET_SCHEDULE{-5}";
    return "RES_SET_SCHEDULE{0}" + braced(newId);
}

// Puts a saved record in force. The old version's run is dropped while that version is still
// stored, since its text goes into the cancel event, and Put then destroys it. ImmediateExec comes
// last because announcing looks the schedule up in db.
void SchedulerComponent::applySet(long long recordId, const Schedule &added, long long changedAtMs)
{
    Schedule *replaced = nullptr;
    const auto pending = execMap.find(recordId);
    if (pending != execMap.end() && db.Get(recordId, replaced) == 0)
        dropRun(*replaced, pending);
    auto stored = std::make_unique<Schedule>(added);
    // Refers to the object itself, which stays in place when its unique_ptr is moved into the
    // store.
    Schedule &inForce = *stored;
    db.Put(std::move(stored), recordId);
    // The changed schedule starts without a history, so a run later in the same day is not held
    // back by the old one's.
    lastRuns.erase(recordId);
    SendLog(inForce.EventIDofSet(recordId != 0), inForce.ExecTimeToString(), changedAtMs);
    ImmediateExec(inForce);
}

std::string SchedulerComponent::ComGetSchedule(char *args)
{
    long long id = 0;
    if (!readId(args, id))
        return PARSE_ERROR;
    Schedule *schedule = nullptr;
    if (db.Get(id, schedule) != 0)
        return "RES_GET_SCHEDULE{-1}";
    return "RES_GET_SCHEDULE{0}{" + schedule->ToString() + "}";
}

std::string SchedulerComponent::ComEraseSchedule(char *args)
{
    long long id = 0;
    if (!readId(args, id))
        return PARSE_ERROR;
    Schedule *schedule = nullptr;
    // Spelled as the console's converter reads it, so a failed erase is
    // reported as one.
    if (db.Get(id, schedule) != 0 || !canSaveSettingFile())
        return "RES_ERASE_SCHEDULE{-1}";
    // Erased once the file without it is on the disk: until then it stays,
    // and runs.
    const int eventId = schedule->EventIDofDelete();
    const std::string detail = schedule->ExecTimeToString();
    const long long changedAt = ScheduleClock::nowMs();
    if (!saveChange(id, nullptr, [this, id, eventId, detail, changedAt](bool late) {
            applyErase(id, eventId, detail, late ? changedAt : 0);
        }))
        return "RES_ERASE_SCHEDULE{-1}";
    return "RES_ERASE_SCHEDULE{0}";
}

void SchedulerComponent::applyErase(long long id, int eventId, const std::string &detail,
                                    long long changedAtMs)
{
    // Looked up again, since two requests can erase the same schedule before the first is applied;
    // the second then changes and logs nothing.
    Schedule *schedule = nullptr;
    if (db.Get(id, schedule) != 0)
        return;
    SendLog(eventId, detail, changedAtMs);
    const auto pending = execMap.find(id);
    if (pending != execMap.end())
        dropRun(*schedule, pending);
    db.Delete(id);
    lastRuns.erase(id);
}

// Makes a change only after the file with it is saved. The change waits in pendingChanges, and
// WriteSettingFile writes db as if it were already made. When the save succeeds apply runs, when
// it fails the change is forgotten and the file written again without it. False means that the
// write failed at once and apply will not be called.
bool SchedulerComponent::saveChange(long long leftOut, std::shared_ptr<const Schedule> added,
                                    std::function<void(bool late)> apply)
{
    // The key and not the schedule id names the change, as several changes of one schedule can
    // wait at the same time.
    const std::uint64_t key = ++lastChangeKey;
    pendingChanges.push_back(PendingChange{key, leftOut, std::move(added)});
    const auto drop = [this, key] {
        pendingChanges.erase(
            std::remove_if(pendingChanges.begin(), pendingChanges.end(),
                           [key](const PendingChange &change) { return change.key == key; }),
            pendingChanges.end());
    };
    // The mark is taken before the write so that it covers the save this change starts.
    const AfterSave::Mark begun = AfterSave::begin();
    if (!WriteSettingFile()) {
        drop();
        return false;
    }
    afterSave.run(
        begun,
        [this, drop, apply](bool late) {
            // The change leaves the list before it is applied. Afterwards db holds the new
            // schedule itself, and a save with the change still listed would write it twice.
            drop();
            runAsCommand([apply, late] { apply(late); });
        },
        [this, drop] {
            drop();
            qWarning("scheduler.ini: a schedule change could not be saved; not made");
            // A later save that reached the disk may hold the change.
            runAsCommand([this] { WriteSettingFile(); });
        });
    return true;
}

void SchedulerComponent::runAsCommand(std::function<void()> work)
{
    // Inside a command (saved at once, with no writer): its own work.
    if (dispatching) {
        work();
        return;
    }
    // Outside a command the work takes the gate and the flag as receive does, so a clock step that
    // comes meanwhile is put off until it has ended.
    gate.Enter();
    dispatching = true;
    work();
    dispatching = false;
    gate.Leave();
}

// Tests a record as SET_SCHEDULE would and also against the other schedules, without storing
// anything. -2 means another schedule has a run at the record's own date and time, -3 that runs of
// the two conflict anywhere in their lists. A stored schedule with the record's id is left out of
// both, so a change does not collide with its old version.
std::string SchedulerComponent::ComCheckSchedule(char *args)
{
    char *p = args;
    Schedule record;
    if (!skipLiteral(&p, "(") || !record.ParseSchedule(&p))
        return PARSE_ERROR;
    if (!inConsoleRange(record, "CHECK_SCHEDULE"))
        return "RES_CHECK_SCHEDULE" + braced(OUT_OF_RANGE);
    if (record.GetExceptDatesCount() > MAX_EXCEPT_DATES)
        return "RES_CHECK_SCHEDULE{-4}";
    if (storeIsFull(record.GetID()))
        return "RES_CHECK_SCHEDULE{-1}";
    if (db.FindMatchedID(record.datetime, record.GetID()) != 0)
        return "RES_CHECK_SCHEDULE{-2}";
    if (db.IsConflicted(record))
        return "RES_CHECK_SCHEDULE{-3}";
    return "RES_CHECK_SCHEDULE{0}";
}

std::string SchedulerComponent::ComSetScheduleShutWarn(char *args)
{
    long long requested = 0;
    if (!readId(args, requested))
        return PARSE_ERROR;
    // Checked as the full number, so no value outside 0 to 600 can pass as
    // its low 32 bits.
    const bool inRange = requested >= 0 && requested <= 600;
    const int previous = db.GetShutwarn();
    // The value in force submitted again: nothing to save, no change to log.
    if (inRange && requested == previous)
        return "RES_SET_SCHEDULE_SHUTWARN{0}";
    const SaveRollback::Mark begun = shutwarnRollback.begin();
    int result =
        (inRange && canSaveSettingFile()) ? db.SetShutwarn(static_cast<int>(requested)) : -1;
    // A refused value changed nothing: nothing to save and no change to record.
    if (result == 0 && !WriteSettingFile()) {
        db.SetShutwarn(previous);
        result = -1;
    }
    if (result == 0) {
        const long long changedAt = ScheduleClock::nowMs();
        afterSave.run(begun, [this, requested, changedAt](bool late) {
            SendLog(1017, std::to_string(requested), late ? changedAt : 0);
        });
        const int wanted = db.GetShutwarn();
        shutwarnRollback.arm(
            begun,
            [this, previous] {
                db.SetShutwarn(previous);
                return WriteSettingFile();
            },
            [this, wanted] { return db.GetShutwarn() == wanted; });
    }
    return "RES_SET_SCHEDULE_SHUTWARN" + braced(result);
}

std::string SchedulerComponent::ComGetScheduleShutWarn()
{
    return "RES_GET_SCHEDULE_SHUTWARN{0}" + braced(db.GetShutwarn());
}

std::string SchedulerComponent::ComGetScheduleShutWarnDefault()
{
    return "RES_GET_SCHEDULE_DEFAULT_SHUTWARN{0}" + braced(ScheduleDB::GetDefaultShutwarn());
}

std::string SchedulerComponent::ComSearchSchedule(char *args)
{
    char *p = args;
    Datetime from;
    Datetime to;
    if (!skipLiteral(&p, "(") || !from.ParseDatetime(&p) || !skipLiteral(&p, ",") ||
        !to.ParseDatetime(&p) || !skipLiteral(&p, ")"))
        return PARSE_ERROR;
    // The runs are listed schedule by schedule in the store's order, not sorted by time.
    return "RES_SEARCH_SCHEDULE{0}" + db.GetConflictedString(from, to);
}

std::string SchedulerComponent::ComGetNextShutdownInfo()
{
    const long long nowMs = ScheduleClock::nowMs();
    checkLastRunsAhead(nowMs);
    // The first run to come: after this minute and after what has been run.
    const Schedule *best = nullptr;
    Action bestRun;
    long long bestMs = 0;
    const int thisMinute = LocalMinuteInstant::minuteAt(nowMs);
    for (auto it = db.schedules.rbegin(); it != db.schedules.rend(); ++it) {
        const Schedule &s = **it;
        if (s.GetItem() != 0)
            continue;
        // The run of the current minute is left out, as are runs already made that a clock set
        // back would otherwise offer again.
        const int index = s.actionList.Next(std::max(thisMinute, lastRunOf(s.GetID())));
        if (index < 0)
            continue;
        const Action &run = s.actionList.actions[index];
        const long long atMs = LocalMinuteInstant::instantMs(run.start, nowMs);
        // The walk goes from the newest schedule to the oldest and the test is strict, so of two
        // shutdowns at one instant the one added last is told.
        if (best == nullptr || atMs < bestMs) {
            best = &s;
            bestRun = run;
            bestMs = atMs;
        }
    }
    if (best == nullptr)
        return "RES_GET_NEXT_SHUTDOWN_INFO{0}";
    // Told as the local time it comes at: a minute the spring change skips
    // comes at the end of the gap.
    Datetime start;
    start.SetMinutes(LocalMinuteInstant::minuteAt(bestMs));
    std::string text = "RES_GET_NEXT_SHUTDOWN_INFO{0}{" + start.ToString();
    if (best->GetBootEnable() != 0) {
        Datetime boot;
        // The run's length is its start-up delay: a shutdown at 22:00 with 480 minutes gives 06:00
        // of the next day.
        boot.SetMinutes(start.minutes + (bestRun.end - bestRun.start));
        text += "," + boot.ToString();
    }
    return text + "}";
}

// --- settings file -----------------------------------------------------------

void SchedulerComponent::ReadSettingFile()
{
    // Loads in a fixed order: the warning time first, because it sets when a run is warned of,
    // then the last runs, then the schedules, which are announced as they are read. Content that
    // cannot be used sets fileUnread, which makes the next save keep a copy of the file.
    const std::string path = settingFilePath();
    IniFile::fileinfo fi;
    const int opened = IniFile::open(path.c_str(), &fi);
    if (opened != IniFile::RESULT_OK) {
        // A file that does not load is never saved over (WriteSettingFile
        // finds it the same way), so it needs no copy aside.
        if (opened != IniFile::RESULT_NOT_EXIST)
            qWarning("scheduler.ini cannot be loaded (%d); it is kept as it is and schedules "
                     "are not saved",
                     opened);
        return;
    }
    // One buffer serves the three reads. The length is given as its room and passed by address, so
    // it is set again before each read.
    std::vector<char> value(IniFile::MAX_LINE + 1);
    int length = static_cast<int>(value.size()) - 1;
    if (IniFile::readData(&fi, SECTION, KEY_SHUTWARN, value.data(), &length) ==
        IniFile::RESULT_OK) {
        parameter v[2];
        char *p = value.data();
        if (Parse(&p, "%n", v, nullptr) != 0 || *SkipSpace(p) != '\0') {
            qWarning("scheduler.ini: unreadable warning time; schedules not loaded");
            fileUnread = true;
            return;
        }
        const long long seconds = v[0].value.number;
        const long long clamped = std::min<long long>(std::max<long long>(seconds, 0), 600);
        if (clamped != seconds) {
            qWarning("scheduler.ini: warning time %lld out of range, using %lld", seconds, clamped);
            fileUnread = true;
        }
        db.SetShutwarn(static_cast<int>(clamped));
    }
    std::map<long long, int> fileLastRuns;
    length = static_cast<int>(value.size()) - 1;
    if (IniFile::readData(&fi, SECTION, KEY_LAST_RUNS, value.data(), &length) == IniFile::RESULT_OK)
        fileLastRuns = readLastRuns(value.data());
    length = static_cast<int>(value.size()) - 1;
    const int dataResult = IniFile::readData(&fi, SECTION, KEY_DATA, value.data(), &length);
    IniFile::close(&fi);
    if (dataResult != IniFile::RESULT_OK)
        return;

    // The records stand side by side, each in braces. After a bad one the search for its closing
    // brace finds the start of the next, and without a closing brace the reading ends.
    char *p = SkipSpace(value.data());
    while (*p == '{') {
        ++p;
        auto schedule = std::make_unique<Schedule>();
        if (!schedule->ParseSchedule(&p) || !inConsoleRange(*schedule, "scheduler.ini record")) {
            // One bad record costs only itself; the rest of the file is kept.
            qWarning("scheduler.ini: schedule record skipped");
            fileUnread = true;
            char *close = std::strchr(p, '}');
            if (close == nullptr)
                return;
            p = SkipSpace(close + 1);
            continue;
        }
        const long long fileId = schedule->GetID();
        Schedule *stored = schedule.release();
        // Ids are given anew at each start. Records saved as 7 and 9 become 1 and 2 in a fresh
        // process, so the last run stored under 9 has to be moved to 2.
        const long long newId = db.Set(stored);
        const auto lastRun = fileLastRuns.find(fileId);
        if (lastRun != fileLastRuns.end()) {
            lastRuns[newId] = lastRun->second;
            // One file id names one schedule.
            fileLastRuns.erase(lastRun);
        }
        p = SkipSpace(p);
        if (*p != '}') {
            // Stored, but the record ran on into something unreadable.
            qWarning("scheduler.ini: schedule record not closed");
            fileUnread = true;
            char *close = std::strchr(p, '}');
            if (close == nullptr)
                return;
            p = SkipSpace(close + 1);
            continue;
        }
        // Comes after the last run was set, or a run made shortly before a restart would be
        // announced again.
        ImmediateExec(*stored);
        p = SkipSpace(p + 1);
    }
    // Text left over after the last record is not understood, so the file is kept aside before it
    // is saved over.
    if (*p != '\0')
        fileUnread = true;
}

// "{" id "," the minute as date and time "}" for each schedule that has run,
// under the ids of "SCHEDULE_DATA" as saved beside it.
std::string SchedulerComponent::lastRunsToString() const
{
    std::string text;
    for (const auto &s : db.schedules) {
        const int minute = lastRunOf(s->GetID());
        if (minute < 0)
            continue;
        Datetime at;
        at.SetMinutes(minute);
        text += "{" + std::to_string(s->GetID()) + "," + at.ToString() + "}";
    }
    return text;
}

std::map<long long, int> SchedulerComponent::readLastRuns(char *text)
{
    std::map<long long, int> runs;
    char *p = SkipSpace(text);
    while (*p == '{') {
        parameter v[2];
        // Each entry is tried on a copy of the position, and p moves only past a complete one.
        // Those read before a bad entry are kept, and of two entries with one id the first counts.
        char *cursor = p;
        Datetime at;
        if (Parse(&cursor, "{%n,", v, nullptr) != 0 || !at.ParseDatetime(&cursor) ||
            !skipLiteral(&cursor, "}")) {
            qWarning("scheduler.ini: unreadable last run, the rest of them ignored");
            break;
        }
        runs.emplace(v[0].value.number, at.GetMinutes());
        p = SkipSpace(cursor);
    }
    return runs;
}

// Copies a file with unread content under the first free name: ".unread", then ".unread.1" and so
// on. The flag is cleared only when the copy was made or the file no longer exists; while it is
// set, nothing is saved.
void SchedulerComponent::keepUnreadFile()
{
    if (!fileUnread)
        return;
    const QString path = QString::fromStdString(settingFilePath());
    if (QFile::exists(path)) {
        QString aside = path + ".unread";
        for (int n = 1; QFile::exists(aside); ++n)
            aside = path + ".unread." + QString::number(n);
        if (!QFile::copy(path, aside)) {
            qWarning("scheduler.ini: could not keep the unread file; not saved");
            return;
        }
        qWarning("scheduler.ini: unread content kept as %s", qPrintable(aside));
    }
    fileUnread = false;
}

// Makes the tests WriteSettingFile begins with, without writing, so that a command can be refused
// before it changes anything. A file that does not exist passes, because the save creates it.
bool SchedulerComponent::canSaveSettingFile()
{
    keepUnreadFile();
    if (fileUnread)
        return false;
    const std::string path = settingFilePath();
    IniFile::fileinfo fi;
    const int opened = IniFile::open(path.c_str(), &fi);
    if (opened == IniFile::RESULT_OK)
        IniFile::close(&fi);
    return opened == IniFile::RESULT_OK || opened == IniFile::RESULT_NOT_EXIST;
}

// Saves the warning time, the schedules and the last runs together. False means that some of it
// was not saved. True means that no error was found here; a failure that shows up later is told
// through afterSave or shutwarnRollback.
bool SchedulerComponent::WriteSettingFile()
{
    keepUnreadFile();
    if (fileUnread)
        return false;
    const std::string path = settingFilePath();
    IniFile::fileinfo fi;
    const int opened = IniFile::open(path.c_str(), &fi);
    if (opened == IniFile::RESULT_NOT_EXIST) {
        if (IniFile::create(path.c_str(), &fi) != IniFile::RESULT_OK) {
            qWarning("scheduler.ini: cannot be created; not saved");
            return false;
        }
    } else if (opened != IniFile::RESULT_OK) {
        // Replacing it would lose whatever schedules it holds.
        qWarning("scheduler.ini cannot be loaded (%d); kept as it is, schedules not saved", opened);
        return false;
    }
    IniFile::writeData(&fi, SECTION, KEY_VERSION, VERSION);
    IniFile::writeData(&fi, SECTION, KEY_SHUTWARN, std::to_string(db.GetShutwarn()).c_str());
    bool saved = true;
    // With the changes on their way to the disk, so that no later save loses
    // them.
    std::vector<ScheduleDB::Change> changes;
    for (const PendingChange &change : pendingChanges)
        changes.emplace_back(change.leftOut, change.added.get());
    if (IniFile::writeData(&fi, SECTION, KEY_DATA, db.ToStringWith(changes).c_str()) !=
        IniFile::RESULT_OK) {
        qWarning("scheduler.ini: schedules too long to save");
        saved = false;
    }
    if (IniFile::writeData(&fi, SECTION, KEY_LAST_RUNS, lastRunsToString().c_str()) !=
        IniFile::RESULT_OK) {
        qWarning("scheduler.ini: last runs too long to save");
        saved = false;
    }
    // The values are gathered first and the file is saved when it is closed, so this result
    // decides whether anything reached it.
    if (IniFile::close(&fi) != IniFile::RESULT_OK) {
        qWarning("scheduler.ini: save failed; the file on disk is unchanged");
        saved = false;
    }
    return saved;
}

// --- bus calls ---------------------------------------------------------------

void SchedulerComponent::SetRetarder(long long delayMs, const std::string &command)
{
    // The command is encoded because it has brackets of its own inside the outer command's
    // arguments. The retarder later sends it back to this component's address.
    CallComponent(ADDR_KEY_RETARDER_CTRL, "SET_RETARD(" + ADDR_KEY_SCHEDULER_CTRL + "," +
                                              std::to_string(delayMs) + "," +
                                              EscapeSequence::encode(command) + ")");
}

void SchedulerComponent::SendLog(int eventId, const std::string &detail, long long atMs)
{
    // atMs carries the time of a change whose save ended late; the callers here pass 0 when there
    // is no such time.
    CallComponent(ADDR_KEY_EVENT_LOG, eventLogCommand(eventId, detail, atMs));
}

std::string SchedulerComponent::CallComponent(const std::string &target, const std::string &text)
{
    AddressBuilder builder;
    builder.setInstanceName(target);
    CommunicationData reply;
    // The call may run events before it returns, so state that a clock step or a finished save
    // could touch relies on dispatching being set meanwhile.
    connector->call(address, builder.createAddress(), CommunicationData(text), &reply);
    return reply.getMessage();
}
