/*
 * Takes a shutdown from its cause to the operating system call, one timer at a time. UPS events
 * and requests start a countdown, a delay or a sequence; each step of a sequence programs a timer
 * whose command comes back as the request for the next step, and currentState decides whether that
 * step is accepted. fixedParam holds the settings as they were when the sequence began, together
 * with which outlets still wait for an order. stopOrder tracks outlet A's order and osCall the
 * operating system call, which may be held back until the UPS is known to keep the output on. The
 * sequence ends in finishedShutdownProc(), after a failed call or through the completion check,
 * and the state returns to idle. Other parts are reached by text commands through commu.
 */
#include "ShutdownStateMachine.h"

#include "EscapeSequence.h"
#include "ICommu.h"
#include "LogDB.h"
#include "ReplyReader.h"
#include "SharedConstants.h"
#include "ShutdownLogger.h"
#include "ShutdownParamChanges.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <vector>

namespace {
// Events the machine acts on.
constexpr upsevent EVT_INPUT_NORMAL = 1001;
constexpr upsevent EVT_COMMUNICATION_ESTABLISHED = 1002;
constexpr upsevent EVT_RECOVER_OVER_LOAD = 1127;
constexpr upsevent EVT_POWER_FAILURE = 2001;
constexpr upsevent EVT_OVER_LOAD = 2006;
constexpr upsevent EVT_BYPASS = 2009;
constexpr upsevent EVT_COMMUNICATION_ERROR = 2010;
constexpr upsevent EVT_BATTERY_LOW = 3001;
// Events the machine writes.
constexpr upsevent EVT_SHUTDOWN_PAUSE = 2005;
constexpr upsevent EVT_SHUTDOWN_RESUME = 1059;
constexpr upsevent EVT_EVENT_SHUTDOWN_START = 3002;
constexpr upsevent EVT_USER_SHUTDOWN_START = 3006;
constexpr upsevent EVT_EXTERNAL_COMMAND = 3007;
constexpr upsevent EVT_OS_SHUTDOWN = 3009;
constexpr upsevent EVT_OS_SHUTDOWN_FAILED = 3028;
constexpr upsevent EVT_SHUTDOWN_SCRIPT = 1118;
constexpr upsevent EVT_VIRTUAL_SHUTDOWN = 1119;

// Countdown kinds as the tray sees them.
constexpr int PRE_EVENT_POWER_FAILURE = 1;
constexpr int PRE_EVENT_COMMUNICATION_ERROR = 2;
constexpr int PRE_EVENT_START = 1;
constexpr int PRE_EVENT_STOP = 2;
constexpr int TRAY_EVENT_RESUME = 1;
constexpr int TRAY_EVENT_PAUSE = 2;
constexpr int SHUTDOWN_EVENT_STARTED = 1;
constexpr int SHUTDOWN_EVENT_FINISHED = 2;
constexpr int SHUTDOWN_NOTIFY_START = 0;
constexpr int SHUTDOWN_NOTIFY_FINISHED = 1;

const char *const CMD_NAME_SCHEDULE_ORDER = "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN";
// Repeats of outlet A's order sent one after another before the OS call: one,
// since each may wait out the UPS's time-out on the thread that watches it;
// a held call tries again a second later.
constexpr int REPEATS_AT_ONCE = 1;

// The step a timer brings back when it fires. The exec...Proc methods match it against
// currentState, so these texts and the numbers compared there have to agree.
const char *const STEP_2 = "2";
const char *const STEP_3 = "3";
const char *const STEP_4 = "4";

// Declared apart from its definition because GCC does not take the attribute in this place on a
// definition. It lets the compiler check the arguments against the format.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    // Pushes each line out at once: with stdout sent to a file or pipe, lines still in the buffer
    // would be lost when the computer goes down.
    std::fflush(stdout);
}

void traceEntry(const char *operation)
{
    trace("ShtdnStateMachine::%s (Thread : %lu)", operation,
          static_cast<unsigned long>(pthread_self()));
}

void debugLog(const QString &text)
{
    ShutdownLogger::instance()->outputLog(text);
}

std::string decimal(long long value)
{
    return std::to_string(value);
}

std::string udecimal(unsigned long long value)
{
    return std::to_string(value);
}

// What the UPS controller's reply to a stop order says of outlet A's order.
enum class OrderOutcome
{
    Taken,   // answered
    MayRun,  // sent with no answer in time, or a reply that says nothing
    NotTaken // refused before it went out, or no UPS
};

// The number of values in the reply decides. One value means taken when it is 0 and not taken
// otherwise; two values mean that the order may run when the second is 1 and not taken otherwise.
// An empty or foreign reply falls through to MayRun, the cautious reading, since an order that
// might be running must not be forgotten.
OrderOutcome orderOutcome(const std::string &reply, const std::string &name)
{
    ReplyReader answer(reply);
    const std::string head = "RES_" + name;
    if (answer.read(head + "{%n}{%n}"))
        return answer.number(1) == 1 ? OrderOutcome::MayRun : OrderOutcome::NotTaken;
    if (answer.read(head + "{%n}"))
        return answer.number(0) == 0 ? OrderOutcome::Taken : OrderOutcome::NotTaken;
    // Nothing is known of it: it counts as running.
    return OrderOutcome::MayRun;
}

// The states in which the operating system call is due or under way. The callbacks given to osCall
// test this, so that a late retry or result cannot act on a sequence that has gone back to idle.
bool inEndState(int state)
{
    return state == ShutdownStateMachine::STATE_EVENT_OS ||
           state == ShutdownStateMachine::STATE_USER_OS ||
           state == ShutdownStateMachine::STATE_SCHEDULE_OS ||
           state == ShutdownStateMachine::STATE_URGENCY;
}
} // namespace

// A null clock selects the machine's own. osCall is given this->clock, the member, because the
// bare name would be the parameter and could be null. Members are initialised in the order of
// their declaration, so clock and stopOrder have to be declared before osCall.
ShutdownStateMachine::ShutdownStateMachine(ICommu *commu, ShutdownWaits waits,
                                           const MonotonicClock *clock)
    : commu(commu), waits(waits), clock(clock != nullptr ? clock : &ownClock),
      stopOrder(std::make_shared<UPSStopOrder>(waits.orderBeforeCallMs, waits.orderAnswerMs)),
      osCall(
          commu, this->clock, stopOrder, waits.callHoldMs, waits.orderAnswerMs,
          [this] {
              // A held call comes back here and goes through the whole decision again: it may
              // repeat the order, hold once more or make the call.
              if (inEndState(currentState))
                  keepOutputOnThenCallOS();
          },
          [this](bool ok) {
              // A sequence the completion check already ended has nothing to
              // go back from.
              if (inEndState(currentState))
                  osCallResult(ok);
          })
{
}

// The timers live in the timer service and are known here only by handle, so dropping the maps
// would not remove them. commu still has to be usable when the machine is destroyed.
ShutdownStateMachine::~ShutdownStateMachine()
{
    if (waitTimer != 0)
        deleteTimer(waitTimer);
    for (const auto &entry : eventTimers)
        deleteTimer(entry.second);
    for (const auto &entry : shutdownTimers)
        deleteTimer(entry.second);
    for (const auto &entry : outletTimers)
        deleteTimer(entry.second);
}

// --- requests -----------------------------------------------------------------

int ShutdownStateMachine::execEvent(ShutdownData request)
{
    return acceptEvent(request) ? 0 : -1;
}

// Keeps the state left behind in prevState, which acceptEvent() reads right after an urgent
// request. Setting the same state again makes both equal, so a second urgent request does not look
// like a start from idle.
bool ShutdownStateMachine::changeState(int state)
{
    traceEntry("changeState");
    // The cast turns a negative state into a very large number, so this one comparison refuses
    // both ends of the range.
    if (static_cast<unsigned int>(state) > STATE_URGENCY)
        return false;
    trace("ChangeBefore : PrevState = %d, CurrentState = %d", prevState, currentState);
    prevState = currentState;
    currentState = state;
    trace("ChangeAfter : PrevState = %d, CurrentState = %d", prevState, currentState);
    return true;
}

bool ShutdownStateMachine::acceptEvent(const ShutdownData &request)
{
    traceEntry("acceptEvent");
    const std::string &command = request.execCommand();
    trace("receiveEvent :  %s", command.c_str());

    if (command == EXEC_VYX_SHUTDOWN_PROC) {
        // An event shutdown starts from idle only. Events that arrive while a sequence runs are
        // refused here, except that a low battery uses the urgent command below.
        if (currentState != STATE_IDLE)
            return false;
        const upsevent event = request.eventId;
        // An event without an entry counts as enabled. The entry is false after a recovery or a
        // finished sequence, so a timer command that was already on its way is refused.
        const auto enabled = eventWaitEnable.find(event);
        if (enabled != eventWaitEnable.end() && !enabled->second)
            return false;
        changeState(STATE_EVENT_DELAY);
        // Has to come before the start delay, which is handed fixedParam and takes both the time
        // and the kind of sequence from it.
        fixedUseShutdownParam(EXEC_EVENT, event);
        if (event == EVT_POWER_FAILURE)
            sendEventLog(EVT_EVENT_SHUTDOWN_START, std::string());
        debugLog(QStringLiteral("Start Event Shutdown (%1)").arg(event));
        execShutdownStartDelay(fixedParam);
        return true;
    }
    if (command == EXEC_URGENCY_SHUTDOWN_PROC) {
        // Accepted in every state. The state changes first because prevState then tells whether a
        // sequence was already running.
        changeState(STATE_URGENCY);
        // A running sequence keeps its fixedParam: it records which outlets were ordered already,
        // and a fresh copy would order them again. The start notices have gone out in that case
        // too.
        if (prevState == STATE_IDLE) {
            fixedUseShutdownParam(EXEC_URGENCY, -1);
            startShutdownProc();
        }
        debugLog(QStringLiteral("Start Urgency Shutdown"));
        execUrgencyShutdown(fixedParam);
        return true;
    }
    if (command == EXEC_USER_SHUTDOWN_PROC) {
        // Once a sequence runs, the user kind's timer may be the running
        // sequence's step timer: reprogramming it would stall the sequence.
        if (currentState != STATE_IDLE)
            return false;
        // The state stays idle during this wait; the sequence begins only when the timer brings
        // step 1. Another kind of shutdown may start meanwhile, and step 1 is then refused because
        // the state is no longer idle.
        execUserShutdownWait(request);
        return true;
    }
    if (command == EXEC_SCHEDULE_SHUTDOWN_PROC) {
        if (currentState != STATE_IDLE)
            return false;
        changeState(STATE_SCHEDULE_DELAY);
        fixedUseShutdownParam(EXEC_SCHEDULE, -1);
        // Kept in members because the UPS step, which puts them into its order, comes two timers
        // later and its request does not supply them.
        scheduleBootEnable = request.bootEnable;
        scheduleIntervalMinutes = request.intervalMinutes;
        debugLog(QStringLiteral("Start Schedule Shutdown"));
        execShutdownStartDelay(fixedParam);
        return true;
    }
    // The step methods get a copy of fixedParam to read settings from. What changes during the
    // sequence, the pending outlets, is read and written in fixedParam itself.
    if (command == VYX_SHUTDOWN_EXEC_PROC_CMD)
        return execVYXShutdownProc(request, fixedParam);
    if (command == USER_SHUTDOWN_EXEC_PROC_CMD)
        return execUserShutdownProc(request, fixedParam);
    if (command == SCHEDULE_SHUTDOWN_EXEC_PROC_CMD)
        return execScheduleShutdownProc(request, fixedParam);
    trace("Error ");
    return false;
}

bool ShutdownStateMachine::execUserShutdownWait(const ShutdownData &request)
{
    traceEntry("execUserShutdownWait");
    // Widened before the multiplication, so that the product is formed in 64 bits.
    const unsigned long long ms =
        static_cast<unsigned long long>(request.waitTimeShutdownStart()) * 1000ULL;
    const std::string result =
        sendShutdownTimerStart(EXEC_USER, ms, CMD_NAME_USERSHUTDOWN_PROC_COMMAND, "1");
    trace("ShtdnStateMachine::execUserShutdownWait (result : %s)", result.c_str());
    return true;
}

// A step is accepted only in the state the previous one left behind, and the state moves on before
// the step's work. A repeated or late timer command therefore matches no branch and returns false.
bool ShutdownStateMachine::execVYXShutdownProc(const ShutdownData &request, ShutdownParamData param)
{
    traceEntry("execVYXShutdownProc");
    const int step = request.procCmd();
    if (step == 2 && currentState == STATE_EVENT_DELAY) {
        changeState(STATE_EVENT_EXTERNAL);
        return execExternalCommand(param);
    }
    if (step == 3 && currentState == STATE_EVENT_EXTERNAL) {
        changeState(STATE_EVENT_UPS);
        return execUPSShutdown(param);
    }
    if (step == 4 && currentState == STATE_EVENT_UPS) {
        changeState(STATE_EVENT_OS);
        return execOSShutdown(param, true);
    }
    return false;
}

bool ShutdownStateMachine::execUserShutdownProc(const ShutdownData &request,
                                                ShutdownParamData param)
{
    traceEntry("execUserShutdownProc");
    const int step = request.procCmd();
    // Step 1 exists for the user kind alone: it is the end of the wait that execUserShutdownWait()
    // started. The settings are fixed now and not at the request, so a change stored during the
    // wait still counts.
    if (step == 1 && currentState == STATE_IDLE) {
        changeState(STATE_USER_DELAY);
        sendEventLog(EVT_USER_SHUTDOWN_START, std::string());
        fixedUseShutdownParam(EXEC_USER, -1);
        debugLog(QStringLiteral("Start User Shutdown"));
        // Passes fixedParam and not param: param was copied by the caller before the settings were
        // fixed above and may belong to an earlier sequence.
        return execShutdownStartDelay(fixedParam);
    }
    if (step == 2 && currentState == STATE_USER_DELAY) {
        changeState(STATE_USER_EXTERNAL);
        return execExternalCommand(param);
    }
    if (step == 3 && currentState == STATE_USER_EXTERNAL) {
        changeState(STATE_USER_UPS);
        return execUPSShutdown(param);
    }
    if (step == 4 && currentState == STATE_USER_UPS) {
        changeState(STATE_USER_OS);
        // False makes the call use mode 0 whatever mode is configured; the event and schedule
        // kinds use the configured one.
        return execOSShutdown(param, false);
    }
    return false;
}

bool ShutdownStateMachine::execScheduleShutdownProc(const ShutdownData &request,
                                                    ShutdownParamData param)
{
    traceEntry("execScheduleShutdownProc");
    const int step = request.procCmd();
    if (step == 2 && currentState == STATE_SCHEDULE_DELAY) {
        changeState(STATE_SCHEDULE_EXTERNAL);
        return execExternalCommand(param);
    }
    if (step == 3 && currentState == STATE_SCHEDULE_EXTERNAL) {
        changeState(STATE_SCHEDULE_UPS);
        // Differs from the other two kinds in its UPS step, whose order also carries the restart
        // data.
        return execUPSScheduleShutdown(param);
    }
    if (step == 4 && currentState == STATE_SCHEDULE_UPS) {
        changeState(STATE_SCHEDULE_OS);
        return execOSShutdown(param, true);
    }
    return false;
}

void ShutdownStateMachine::fixedUseShutdownParam(shutdownExecType kind, upsevent event)
{
    // A fresh copy of the stored settings, in which both outlets are pending again. Settings saved
    // later do not reach the sequence that runs on this copy.
    fixedParam = getShutdownParam();
    fixedParam.setExecType(kind);
    fixedParam.setUpsEvent(event);
    // Comes after the kind has been set, since the kind decides whether outlet timers are wanted
    // at all.
    registTimerOutletDelay(fixedParam);
}

ShutdownParamData ShutdownStateMachine::getShutdownParam() const
{
    return shutdownParam.getShutdownParamData();
}

ShutdownOptionData ShutdownStateMachine::getShutdownOption() const
{
    return shutdownParam.getShutdownOptionData();
}

int ShutdownStateMachine::execTimerEvent(ShutdownData request)
{
    traceEntry("execTimerEvent");
    if (currentState != STATE_IDLE)
        return -1;
    // The delay of a communication error and the countdown that follows it send the same command,
    // so the handle is what tells them apart. Only the delay's timer is listed in eventTimers; the
    // countdown runs on waitTimer and goes on to acceptEvent() at the end.
    const auto delay = eventTimers.find(EVT_COMMUNICATION_ERROR);
    if (delay != eventTimers.end() && delay->second == request.timerHandle) {
        // The delay of a communication error has run out: its countdown
        // starts now, or the shutdown at once when no countdown can start.
        const auto enabled = eventWaitEnable.find(EVT_COMMUNICATION_ERROR);
        if (enabled != eventWaitEnable.end() && !enabled->second)
            return 0;
        if (!runWaitBeforeShutdown(EVT_COMMUNICATION_ERROR, PRE_EVENT_COMMUNICATION_ERROR))
            acceptEvent(request);
        return 0;
    }
    return acceptEvent(request) ? 0 : -1;
}

// --- events ---------------------------------------------------------------------

bool ShutdownStateMachine::isShutdownTargetEvent(upsevent event)
{
    // A power failure counts whatever the options say, so they are not even read for it.
    if (event == EVT_POWER_FAILURE)
        return true;
    // Read anew for each event, so a changed option applies from the next event on.
    ShutdownOptionData options = getShutdownOption();
    switch (event) {
    case EVT_OVER_LOAD:
        return options.getOverLoadCapacityFlag();
    case EVT_BYPASS:
        return options.getBypassFlag();
    case EVT_COMMUNICATION_ERROR:
        return options.getCommuErrorFlag();
    case EVT_BATTERY_LOW:
        return options.getUrgentShutdownFlag();
    case 3010:
        return options.getHWAbnormalFlag();
    case 3011:
    case 3012:
        return options.getTestHWAbnormalFlag();
    case 3013:
        return options.getOverVoltageFlag();
    case 3014:
        return options.getDCBusFlag();
    case 3015:
        return options.getOverLoadTimeOutFlag();
    case 3016:
        return options.getOutputShortFlag();
    case 3017:
        return options.getBatteryOverChargeFlag();
    case 3018:
        return options.getBatterUnderChargeFlag();
    case 3019:
        return options.getOverTemperatureFlag();
    case 3020:
        return options.getFanFlag();
    case 3021:
        return options.getTXFlag();
    case 3022:
        return options.getBatteryWeakFlag();
    case 3023:
    case 3024:
        return options.getTestWeakFlag();
    case 3026:
        return options.getLackofRemainingUpTimeFlag();
    default:
        return false;
    }
}

std::string ShutdownStateMachine::notifyUPSEvent(upsevent event, const std::string &detail)
{
    traceEntry("notifyUPSEvent");
    std::string result = STR_RESPONCE_ACK;
    if (isShutdownTargetEvent(event)) {
        const std::string id = decimal(event);
        switch (event) {
        case EVT_POWER_FAILURE:
            // The result is left at the plain acknowledgement, also when no new countdown starts
            // because one is running already.
            runWaitBeforeShutdown(EVT_POWER_FAILURE, PRE_EVENT_POWER_FAILURE);
            break;
        case EVT_OVER_LOAD:
        case EVT_COMMUNICATION_ERROR: {
            // Both events wait first, each for its own time, so that a recovery can still stop the
            // timer. When the time is over, an overload leads straight to the shutdown, a
            // communication error to its countdown.
            const long long delay =
                event == EVT_OVER_LOAD ? waits.overLoadDelayMs : waits.commErrorDelayMs;
            result = sendVYXShutdownEventTimerStart(event, static_cast<unsigned long long>(delay),
                                                    CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER, id);
            // Lifts the block that an earlier recovery or finished sequence may have left; without
            // it the timer's command would be ignored when it arrives.
            eventWaitEnable[event] = true;
            break;
        }
        case EVT_BATTERY_LOW:
            // A timer of 0 ms sends the command as a request of its own, instead of running the
            // shutdown inside this notification.
            result = sendVYXShutdownEventTimerStart(event, 0, CMD_NAME_URGENCY_SHUTDOWN, id);
            break;
        default:
            result = sendVYXShutdownEventTimerStart(event, 0, CMD_NAME_VYX_SHUTDOWN, id);
            break;
        }
        debugLog(QStringLiteral("Norify Shutdown Event : %1 %2")
                     .arg(event)
                     .arg(QString::fromStdString(detail)));
        trace("ShutdownTargetEvent Call :  result = %s", result.c_str());
    }
    // None of these three is a shutdown target, so the block above was skipped for them and no
    // earlier result is overwritten here.
    if (event == EVT_INPUT_NORMAL || event == EVT_COMMUNICATION_ESTABLISHED ||
        event == EVT_RECOVER_OVER_LOAD) {
        result = execRecoverEvent(event);
        debugLog(QStringLiteral("Norify Shutdown Recover Event : %1 %2")
                     .arg(event)
                     .arg(QString::fromStdString(detail)));
    }
    return result;
}

// Starts the countdown that the user sees before an event shutdown. There is one timer for both
// causes: waitKind is 1 for a power failure, 2 for a communication error and 0 when nothing
// counts, and a second cause is turned away while it is not 0. False means that no countdown was
// started by this call.
bool ShutdownStateMachine::runWaitBeforeShutdown(upsevent event, int type)
{
    traceEntry("runWaitBeforeShutdown");
    if (waitKind != 0)
        return false;
    ShutdownParamData stored = getShutdownParam();
    const int waitSeconds = stored.getWaitTime();
    const unsigned long long ms = static_cast<unsigned long long>(waitSeconds) * 1000ULL;
    // The timer is created once and then given new data. waitTimer is set only from a valid
    // handle, so 0 keeps meaning that there is none.
    if (waitTimer != 0) {
        if (!updateEventTimer(waitTimer, ms, decimal(event)))
            return false;
    } else {
        const unsigned long long handle =
            createTimer(ms, CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER, decimal(event));
        if (handle == 0)
            return false;
        waitTimer = handle;
    }
    // Set only after the timer is ready, so that a failed create or update leaves waitKind at 0
    // and a later event can try again.
    waitKind = event == EVT_COMMUNICATION_ERROR ? 2 : event == EVT_POWER_FAILURE ? 1 : 0;
    if (waitKind == 0)
        return false;
    commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("START_TIMER_ACTION", waitTimer));
    // Uses the settings stored at this moment, as fixedParam is filled only when the sequence
    // itself begins.
    sendUPSShutdownExecTimeNotifyset(stored.getTotalVYXShutdownExeTime());
    sendTrayIconShutdownWaitNotify(PRE_EVENT_START, waitSeconds, type);
    return true;
}

bool ShutdownStateMachine::stopWaitBeforeShutdown(upsevent event)
{
    traceEntry("stopWaitBeforeShutdown");
    const int kind = event == EVT_COMMUNICATION_ERROR ? 2 : event == EVT_POWER_FAILURE ? 1 : 0;
    // Only the recovery of the cause that counts may stop it. With a power failure counting,
    // waitKind is 1; restored communication gives kind 2 and the countdown goes on.
    if (kind != waitKind)
        return false;
    commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", waitTimer));
    waitKind = 0;
    // Replaces the total time that was announced when the countdown started.
    sendUPSShutdownExecTimeNotifyset(-1);
    sendTrayIconShutdownWaitNotify(PRE_EVENT_STOP, 0, 0);
    return true;
}

void ShutdownStateMachine::clearWaitBeforeShutdown()
{
    // Ends a countdown of either cause, without the notices that stopWaitBeforeShutdown() sends;
    // finishedShutdownProc() sends its own.
    if (waitTimer != 0 && waitKind != 0) {
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", waitTimer));
        waitKind = 0;
    }
}

// Undoes what the matching failure started: first the countdown, then the event's own timer. A
// power failure has no entry in eventTimers, since it goes straight to the countdown, so for
// normal input the plain acknowledgement is returned.
std::string ShutdownStateMachine::execRecoverEvent(upsevent event)
{
    traceEntry("execRecoverEvent");
    std::string result = STR_RESPONCE_ACK;
    upsevent recovered = 0;
    if (event == EVT_INPUT_NORMAL) {
        recovered = EVT_POWER_FAILURE;
        stopWaitBeforeShutdown(EVT_POWER_FAILURE);
    } else if (event == EVT_COMMUNICATION_ESTABLISHED) {
        recovered = EVT_COMMUNICATION_ERROR;
        stopWaitBeforeShutdown(EVT_COMMUNICATION_ERROR);
    } else if (event == EVT_RECOVER_OVER_LOAD) {
        recovered = EVT_OVER_LOAD;
    }
    const auto timer = eventTimers.find(recovered);
    if (timer != eventTimers.end()) {
        result = commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", timer->second));
        // A firing already on its way finds the event blocked.
        eventWaitEnable[recovered] = false;
    }
    trace("execRecoverEvent Call :  result = %s", result.c_str());
    return result;
}

std::string ShutdownStateMachine::notifyTrayIconEvent(int value)
{
    traceEntry("notifyTrayIconEvent");
    std::string result = "NON";
    // Without a countdown there is nothing to pause, and "NON" goes back without a call to the
    // timer service.
    if (waitTimer != 0 && waitKind != 0) {
        // The pause and resume events are written only when the timer
        // service really paused or resumed the countdown.
        if (value == TRAY_EVENT_PAUSE) {
            result =
                commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("PAUSE_TIMER_ACTION", waitTimer));
            if (result == STR_RESPONCE_SUCCESS)
                sendEventLog(EVT_SHUTDOWN_PAUSE, std::string());
        } else if (value == TRAY_EVENT_RESUME) {
            result =
                commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("RESUME_TIMER_ACTION", waitTimer));
            if (result == STR_RESPONCE_SUCCESS)
                sendEventLog(EVT_SHUTDOWN_RESUME, std::string());
        }
    }
    trace("notifyTrayIconEvent Call :  result = %s", result.c_str());
    return result;
}

ShutdownStateMachine::Status ShutdownStateMachine::getShutdownStatus()
{
    Status status;
    // Filled before the early returns, so the running flag is valid even when there is no
    // countdown or the timer service gives no usable answer.
    status.running = currentState != STATE_IDLE;
    if (waitTimer == 0 || waitKind == 0)
        return status;
    const std::string reply =
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("GET_TIMER_ACTION_STATE", waitTimer));
    ReplyReader state(reply);
    if (!state.read("RES_GET_TIMER_ACTION_STATE{%n}{%n,%n,%n}") || state.number(0) != 0)
        return status;
    const long long timerState = state.number(1);
    // States other than 1 and 2 are reported as 0.
    status.countState = timerState == 1 ? 1 : timerState == 2 ? 2 : 0;
    // Milliseconds become whole seconds, rounded down: 59999 gives 59.
    status.remainingSeconds = state.number(3) / 1000;
    return status;
}

// --- parameters and options -------------------------------------------------------

std::string ShutdownStateMachine::execSetParam(ShutdownParamData param)
{
    return setShutdownParam(std::move(param));
}

std::string ShutdownStateMachine::setShutdownParam(ShutdownParamData param)
{
    // Has to be worked out before the store: afterwards the stored and the received values would
    // be equal and no change would be found.
    const std::vector<ShutdownParamChanges::Event> events =
        ShutdownParamChanges(getShutdownParam(), param).events();

    const AfterSave::Mark begun = AfterSave::begin();
    const int rc = shutdownParam.setShutdownParamDataStr(param);
    if (rc == 0 && !events.empty()) {
        // Told once both files are on the disk; a store the disk refused is
        // put back, and reports nothing.
        const long long changedAt = GetNowTime();
        // The events are captured by value because the function may run after this call has
        // returned.
        afterSave.run(begun, [this, events, changedAt](bool late) {
            for (const auto &event : events)
                sendEventLog(event.first, event.second, late ? changedAt : 0);
        });
    }
    return "RES_SET_SHUTDOWN_PARAM{" + decimal(rc) + "}";
}

std::string ShutdownStateMachine::execGetParam(int kind)
{
    // The numbers do not follow the length of the wait: 1 is the preset of 60 s, 2 the one of 600
    // s and 3 the one of 10 s. An unknown kind gives an empty text.
    switch (kind) {
    case 0:
        return shutdownParam.getShutdownParamStr();
    case 1:
        return shutdownParam.getShutdownParamDefaultNormalStr();
    case 2:
        return shutdownParam.getShutdownParamDefaultLongStr();
    case 3:
        return shutdownParam.getShutdownParamDefaultSortStr();
    default:
        return std::string();
    }
}

std::string ShutdownStateMachine::execSetOption(ShutdownOptionData option)
{
    return setShutdownOption(option);
}

std::string ShutdownStateMachine::setShutdownOption(const ShutdownOptionData &option)
{
    return shutdownParam.setShutdownOptionDataStr(option);
}

std::string ShutdownStateMachine::execGetOption()
{
    return shutdownParam.getShutdownOptionStr();
}

// --- sequence steps ---------------------------------------------------------------

std::string ShutdownStateMachine::stepCommand(shutdownExecType kind)
{
    // The urgent kind has no steps and so no command; it makes its UPS order and its call in one
    // go.
    switch (kind) {
    case EXEC_EVENT:
        return CMD_NAME_VYXSHUTDOWN_PROC_COMMAND;
    case EXEC_USER:
        return CMD_NAME_USERSHUTDOWN_PROC_COMMAND;
    case EXEC_SCHEDULE:
        return CMD_NAME_SCHEDULESHUTDOWN_PROC_COMMAND;
    default:
        return std::string();
    }
}

// Announces the sequence. stopOrder learns of it before the UPS controller does, and the announced
// execution time is reset first. finishedShutdownProc() sends the matching end notices.
void ShutdownStateMachine::startShutdownProc()
{
    traceEntry("startShutdownProc");
    sendUPSShutdownExecTimeNotifyset(-1);
    stopOrder->sequenceStarted();
    sendShutdownNotify(ADDR_KEY_UPS_CTRL, SHUTDOWN_NOTIFY_START);
    sendTrayIconShutdownStatusNotify(SHUTDOWN_EVENT_STARTED);
    sendShutdownNotify(ADDR_KEY_SCHEDULER_CTRL, SHUTDOWN_NOTIFY_START);
    sendShutdownNotify(ADDR_KEY_LOGIN_CTRL, SHUTDOWN_NOTIFY_START);
}

bool ShutdownStateMachine::execShutdownStartDelay(ShutdownParamData param)
{
    traceEntry("execShutdownStartDelay");
    startShutdownProc();
    // A delay of 0 still goes through the timer, so step 2 arrives as a request of its own in this
    // case too.
    const unsigned long long ms =
        static_cast<unsigned long long>(param.getShutdownDelayTime()) * 1000ULL;
    const std::string result =
        sendShutdownTimerStart(param.execType(), ms, stepCommand(param.execType()), STEP_2);
    trace("ShtdnStateMachine::execShutdownStartDelay (result : %s)", result.c_str());
    return true;
}

bool ShutdownStateMachine::execExternalCommand(ShutdownParamData param)
{
    traceEntry("execExternalCommand");
    sendEventLog(EVT_EXTERNAL_COMMAND, std::string());
    // The timer for step 3 starts before the script and the virtual machines are called, so the
    // time those calls take is part of the wait instead of adding to it.
    execWaitExternalCommand(param);
    sendEventLog(EVT_SHUTDOWN_SCRIPT, std::string());
    const std::string result = commu->call(ADDR_KEY_SCRIPT_EXECUTION_CTRL, "EXEC_SHUTDOWN_SCRIPT");
    trace("ShtdnStateMachine::execExternalCommand (result : %s)", result.c_str());
    execVirtualPCShutdown(param);
    return true;
}

bool ShutdownStateMachine::execWaitExternalCommand(ShutdownParamData param)
{
    const int seconds = param.getWaitExternalCmdTime();
    // A configured 0 does not mean that there is no wait: it selects the default from waits.
    const unsigned long long ms = seconds == 0
                                      ? static_cast<unsigned long long>(waits.externalCmdDefaultMs)
                                      : static_cast<unsigned long long>(seconds) * 1000ULL;
    const std::string result =
        sendShutdownTimerStart(param.execType(), ms, stepCommand(param.execType()), STEP_3);
    trace("ShtdnStateMachine::execWaitExternalCommand (result : %s)", result.c_str());
    return true;
}

bool ShutdownStateMachine::execVirtualPCShutdown(ShutdownParamData param)
{
    std::string result = "Unexecuted";
    if (param.getVirtualSvrShutdownMode() == 1) {
        sendEventLog(EVT_VIRTUAL_SHUTDOWN, std::string());
        const char *guests = param.getVirtualSvrGuestShutdownMode() != 0 ? "1" : "0";
        result =
            commu->call(ADDR_KEY_OS_CTRL, std::string("EXEC_SHUTDOWN_VIRTUALPC(") + guests + ")");
    }
    trace("ShtdnStateMachine::execVirtualPCShutdown (result : %s)", result.c_str());
    return true;
}

int ShutdownStateMachine::outletADelay()
{
    // The settings give the time that is left for outlet A after the UPS step; stopOrder turns it
    // into the delay to send, and that result goes into the order.
    return stopOrder->delayFor(nowMs(), fixedParam.getWaitTimeRemainingOutletA());
}

// Orders each of the outlets B and C at most once in a sequence: taking its delay clears its
// pending flag in fixedParam, and -1 stands for an outlet that was ordered before. With a = 180, B
// pending with 60 s left and C already stopped, the text is "180,60,-1".
std::string ShutdownStateMachine::buildOutletTriple(int a)
{
    int b = -1;
    if (fixedParam.outletBPending()) {
        b = fixedParam.getWaitTimeRemainingOutletB();
        fixedParam.setOutletBPending(0);
    }
    int c = -1;
    if (fixedParam.outletCPending()) {
        c = fixedParam.getWaitTimeRemainingOutletC();
        fixedParam.setOutletCPending(0);
    }
    return decimal(a) + "," + decimal(b) + "," + decimal(c);
}

bool ShutdownStateMachine::execUPSShutdown(ShutdownParamData param)
{
    traceEntry("execUPSShutdown");
    const int a = outletADelay();
    // Built whether or not an order follows, so after this step neither outlet is pending any
    // more.
    const std::string triple = buildOutletTriple(a);
    std::string order;
    // An event shutdown sends an order only when automatic stop is on, and a power failure has an
    // order name of its own. A user shutdown sends its order regardless of that setting.
    if (param.execType() == EXEC_EVENT) {
        if (param.getUPSAutoStopType() != 0)
            order = param.upsEvent() == EVT_POWER_FAILURE
                        ? "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN"
                        : "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN";
    } else if (param.execType() == EXEC_USER) {
        order = "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN";
    }
    if (!order.empty())
        sendStopOrder(order, std::string(), a, triple);
    // Step 4 follows at once and does not depend on the UPS: the operating system is shut down
    // also when no order was sent or the order was refused.
    const std::string result =
        sendShutdownTimerStart(param.execType(), 0, stepCommand(param.execType()), STEP_4);
    trace("ShtdnStateMachine::execUPSShutdown (result : %s)", result.c_str());
    return true;
}

bool ShutdownStateMachine::execUPSScheduleShutdown(ShutdownParamData param)
{
    traceEntry("execUPSScheduleShutdown");
    trace("Data : isRestart = %d, RestartTime = %llu", scheduleBootEnable,
          static_cast<unsigned long long>(scheduleIntervalMinutes));
    // The same delay is used for the triple and for the restart time, which have to match within
    // one order.
    const int a = outletADelay();
    const std::string triple = buildOutletTriple(a);
    if (scheduleBootEnable == 1)
        trace("RestartTime (SubtractsShutdownElapseTime) = %llu",
              static_cast<unsigned long long>(scheduleRestartMinutes(param, a)));
    sendStopOrder(CMD_NAME_SCHEDULE_ORDER, scheduleOrderHead(param, a), a, triple);
    const std::string result =
        sendShutdownTimerStart(param.execType(), 0, stepCommand(param.execType()), STEP_4);
    trace("ShtdnStateMachine::execUPSScheduleShutdown (result : %s)", result.c_str());
    return true;
}

long long ShutdownStateMachine::scheduleRestartMinutes(ShutdownParamData param, int a) const
{
    // The restart counts from the output's stop: the interval less the
    // sequence's waits and outlet A's delay of this very order.
    if (scheduleBootEnable != 1)
        return scheduleIntervalMinutes;
    // An interval of 60 minutes is 3600 s. With no start delay, 60 s of external-command wait and
    // a = 180 that leaves 3600 - 60 - 180 = 3360 s, which is 56 minutes. The result is cut to
    // whole minutes and does not fall below 0.
    return param.getSubtractsUPSShutdownElapseTimeSec(
               static_cast<int>(scheduleIntervalMinutes * 60), a) /
           60;
}

// Ends in a comma because the outlet triple is appended directly: "1,56," and "180,60,-1" make up
// the arguments of one order.
std::string ShutdownStateMachine::scheduleOrderHead(ShutdownParamData param, int a) const
{
    return decimal(scheduleBootEnable) + "," +
           udecimal(static_cast<unsigned long long>(scheduleRestartMinutes(param, a))) + ",";
}

bool ShutdownStateMachine::execOSShutdown(ShutdownParamData param, bool useOSShutdownMode)
{
    traceEntry("execOSShutdown");
    sendEventLog(EVT_OS_SHUTDOWN, std::string());
    // Outlet timers are among those stopped. From here on, no timer of this machine should start a
    // step or an order beside the call.
    sendAllEentTimerStop();
    startOSCall(false, useOSShutdownMode ? param.getOSShutdownMode() : 0);
    return true;
}

bool ShutdownStateMachine::execUrgencyShutdown(ShutdownParamData param)
{
    traceEntry("execUrgencyShutdown");
    sendAllEentTimerStop();
    sendUPSShutdownExecTimeNotifyset(-1);
    // The order has to go out before the operating system call, as the agent may not live long
    // enough afterwards to send it.
    execUPSUrgencyShutdown(param);
    sendEventLog(EVT_OS_SHUTDOWN, std::string());
    startOSCall(true, 0);
    return true;
}

void ShutdownStateMachine::startOSCall(bool urgent, int mode)
{
    // Records the kind and mode of the call first; a held call is retried later without them being
    // passed again.
    osCall.start(urgent, mode);
    keepOutputOnThenCallOS();
}

// Decides between making the call now and waiting a little. The output has to stay on for
// afterCall seconds counted from the call, so an order sent earlier may have become too short and
// is repeated with a new delay. The call is held only while osCall still allows it.
void ShutdownStateMachine::keepOutputOnThenCallOS()
{
    const int afterCall = fixedParam.getWaitTimeRemainingOutletA();
    for (int sent = 0; sent < REPEATS_AT_ONCE; ++sent) {
        // A delay of 0 means that no repeat is needed. An empty stopOrderName means that there is
        // no order to repeat, because none was taken or the last one was cancelled.
        const int a = stopOrder->repeatDelay(nowMs(), afterCall);
        if (a == 0 || stopOrderName.empty())
            break;
        // The outlets B and C keep their own orders.
        trace("ShtdnStateMachine::keepOutputOnForCall (delay : %d)", a);
        // A scheduled order is rebuilt with the new delay, since its restart time depends on it.
        // The -1 values leave B and C as they were ordered.
        sendStopOrder(stopOrderName,
                      stopOrderName == CMD_NAME_SCHEDULE_ORDER ? scheduleOrderHead(fixedParam, a)
                                                               : std::string(),
                      a, decimal(a) + ",-1,-1");
    }
    // The call waits for the line within its bound.
    if (!stopOrderName.empty() && osCall.mayHold() &&
        stopOrder->callMayWait(nowMs(), afterCall, waits.callRetryMs)) {
        trace("ShtdnStateMachine::keepOutputOnForCall (the UPS holds no order known to keep the "
              "output on: the OS shutdown waits)");
        // Ends this attempt; the callback set up in the constructor enters this method again when
        // the hold is over.
        osCall.holdFor(waits.callRetryMs);
        return;
    }
    callOS();
}

void ShutdownStateMachine::callOS()
{
    if (osCall.commandRuns()) {
        // A low battery during the call: the command that runs is this
        // call's too, and its result ends the sequence.
        osCall.drop();
        trace("ShtdnStateMachine::callOS (the OS shutdown command runs already)");
        return;
    }
    // Registered before the command is sent, so the check exists however the call turns out. If
    // the call fails at once, the state is idle by the time the check arrives, and it ends there.
    registRetardNortifyShutdownComplete(GetNowTime());
    const SequenceOSCall::Sent sent = osCall.send(fixedParam.getShutdownExeTime());
    if (sent == SequenceOSCall::Sent::Running) {
        // The command runs; the main thread goes on serving meanwhile.
        trace(osCall.urgent() ? "ShtdnStateMachine::execUrgencyShutdown (started)"
                              : "ShtdnStateMachine::execOSShutdown (started)");
        return;
    }
    // The command has ended already, so the result is handled here. For a command that still runs,
    // the callback from the constructor brings it.
    osCallResult(sent == SequenceOSCall::Sent::Succeeded);
}

// Reached directly from callOS() or later through the callback. Success changes nothing here: the
// state stays as it is until notifyShutdownFinished() ends the sequence.
void ShutdownStateMachine::osCallResult(bool ok)
{
    if (!ok) {
        // The computer keeps running: it keeps its power too.
        sendEventLog(EVT_OS_SHUTDOWN_FAILED, std::string());
        // Comes before the sequence is closed, because finishedShutdownProc() tells stopOrder and
        // the UPS controller that it is over, and the orders should be withdrawn by then.
        cancelStopOrders();
        finishedShutdownProc(true);
    }
    trace(osCall.urgent() ? "ShtdnStateMachine::execUrgencyShutdown (result : %s)"
                          : "ShtdnStateMachine::execOSShutdown (result : %s)",
          ok ? "SUCCESS" : "FAILD");
}

void ShutdownStateMachine::cancelStopOrders()
{
    // Set by outlet A's order and by the separate stops of B and C alike. When none was sent, the
    // UPS is not bothered with a cancel.
    if (!upsOrdersSent)
        return;
    upsOrdersSent = false;
    stopOrder->disowned();
    const std::string reply =
        commu->call(ADDR_KEY_UPS_CTRL, "EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)");
    trace("ShtdnStateMachine::cancelStopOrders (result : %s)", reply.c_str());
    // Without an answer the orders may still run: a later order must not
    // stop the output before them.
    ReplyReader answer(reply);
    // Only a confirmed cancel clears stopOrder and the name. With another answer they stay, and
    // the next delay for outlet A still takes the old order into account.
    if (answer.read("RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN{%n}") && answer.number(0) == 0) {
        stopOrder->cancelled();
        stopOrderName.clear();
    }
}

bool ShutdownStateMachine::execUPSUrgencyShutdown(ShutdownParamData param)
{
    // With automatic stop off, an urgent shutdown leaves the outlets alone and only the operating
    // system call follows.
    if (param.getUPSAutoStopType() == 0)
        return true;
    // Every outlet still pending stops together with outlet A, which keeps
    // the output on for the OS time after the call that follows at once.
    const int a = outletADelay();
    int b = -1;
    // An outlet that was ordered earlier keeps its order and gets -1. With a = 180, B pending and
    // C already stopped, the arguments are "180,180,-1".
    if (fixedParam.outletBPending()) {
        fixedParam.setOutletBPending(0);
        b = a;
    }
    int c = -1;
    if (fixedParam.outletCPending()) {
        fixedParam.setOutletCPending(0);
        c = a;
    }
    sendStopOrder("EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN", std::string(), a,
                  decimal(a) + "," + decimal(b) + "," + decimal(c));
    return true;
}

void ShutdownStateMachine::sendStopOrder(const std::string &name, const std::string &head, int a,
                                         const std::string &triple)
{
    // Taken before the call, which may last until the UPS's time-out. stopOrder gets the times
    // before and after it, as the order may have started anywhere in between.
    const long long sent = nowMs();
    // Set whatever the reply says, so that a failed shutdown sends a cancel even when this order's
    // fate is unclear.
    upsOrdersSent = true;
    const std::string reply = commu->call(ADDR_KEY_UPS_CTRL, name + "(" + head + triple + ")");
    const OrderOutcome outcome = orderOutcome(reply, name);
    // stopOrder and stopOrderName keep describing the order before this one, which may still be
    // running in the UPS.
    if (outcome == OrderOutcome::NotTaken) {
        trace("ShtdnStateMachine::sendStopOrder (not taken : %s)", reply.c_str());
        return;
    }
    stopOrder->ordered(sent, nowMs(), a, outcome == OrderOutcome::Taken);
    stopOrderName = name;
}

void ShutdownStateMachine::registTimerOutletDelay(ShutdownParamData param)
{
    const shutdownExecType kind = param.execType();
    // The same conditions under which the UPS step sends an order. The urgent kind is left out
    // because it orders its outlets at once.
    const bool acts = kind == EXEC_USER || kind == EXEC_SCHEDULE ||
                      (kind == EXEC_EVENT && param.getUPSAutoStopType() != 0);
    if (!acts)
        return;
    struct
    {
        int outlet;
        int remaining;
        int seconds;
    } outlets[] = {
        {OUTLET_B, param.getWaitTimeRemainingOutletBValue(), param.getExternalDeviceWaitTimeB()},
        {OUTLET_C, param.getWaitTimeRemainingOutletCValue(), param.getExternalDeviceWaitTimeC()},
    };
    for (const auto &entry : outlets) {
        // The outlet's time ends before the UPS step: it gets its own stop.
        if (entry.remaining >= 0)
            continue;
        // Counted from now, the start of the sequence, so the outlet's full time is used. With 30
        // s for B, 20 s of start delay and 60 s of external-command wait, 30 - 80 = -50 is left
        // and B gets a timer of 30 s. From 0 upwards the UPS step orders the outlet.
        const unsigned long long ms = static_cast<unsigned long long>(entry.seconds) * 1000ULL;
        if (setOutletDelayTimer(entry.outlet, ms))
            commu->call(ADDR_KEY_TIMER_CTRL,
                        timerCommand("START_TIMER_ACTION", outletTimers[entry.outlet]));
    }
}

// One timer per outlet, kept and given new data for the next sequence. A failed create is not
// recorded, so the next sequence tries to create it again.
bool ShutdownStateMachine::setOutletDelayTimer(int upsOutlet, unsigned long long ms)
{
    const auto found = outletTimers.find(upsOutlet);
    if (found != outletTimers.end())
        return updateTimer(found->second, ms, CMD_NAME_EXEC_UPS_OUTLET_SHUTDOWN,
                           decimal(upsOutlet));
    const unsigned long long handle =
        createTimer(ms, CMD_NAME_EXEC_UPS_OUTLET_SHUTDOWN, decimal(upsOutlet));
    if (handle == 0)
        return false;
    outletTimers[upsOutlet] = handle;
    return true;
}

int ShutdownStateMachine::execOutletShutdown(int upsOutlet)
{
    // The pending flag prevents a second order: when the UPS step or an urgent shutdown has taken
    // the outlet already, a late timer does nothing. It is cleared here so that those orders carry
    // -1 for this outlet.
    if (upsOutlet == OUTLET_C && fixedParam.outletCPending()) {
        fixedParam.setOutletCPending(0);
        upsOrdersSent = true;
        commu->call(ADDR_KEY_UPS_CTRL, "EXEC_UPS_OUTLET_C_SHUTDOWN(0)");
    } else if (upsOutlet == OUTLET_B && fixedParam.outletBPending()) {
        fixedParam.setOutletBPending(0);
        upsOrdersSent = true;
        commu->call(ADDR_KEY_UPS_CTRL, "EXEC_UPS_OUTLET_B_SHUTDOWN(0)");
    }
    return 0;
}

void ShutdownStateMachine::registRetardNortifyShutdownComplete(long long time)
{
    // Sent to this controller itself; the time comes back as the argument of the completion check.
    setRetard(ADDR_KEY_SHUTDOWN_CTRL, "NOTIFY_COMPLETED_SHUTDOWN(" + decimal(time) + ")");
}

int ShutdownStateMachine::notifyShutdownFinished(long long start)
{
    // In another state the check ends by not registering again, for example when a failed call has
    // already closed the sequence.
    if (currentState != STATE_EVENT_OS && currentState != STATE_USER_OS &&
        currentState != STATE_SCHEDULE_OS && currentState != STATE_URGENCY)
        return 0;
    const long long now = GetNowTime();
    // Read from the stored settings and not from fixedParam, so a change stored during the
    // sequence applies to this check.
    const long long limit = getShutdownParam().getShutdownCompRetardMsecTime();
    debugLog(QStringLiteral("notifyShutdownFinish  start : %1, current: %2, deff : %3, param : %4")
                 .arg(start)
                 .arg(now)
                 .arg(now - start)
                 .arg(limit));
    if (now - start > limit)
        finishedShutdownProc();
    else
        registRetardNortifyShutdownComplete(GetNowTime());
    return 0;
}

// Closes a sequence and prepares the machine for the next one. stillRunning is true after a failed
// call, which stopOrder has to tell apart from a shutdown that went through.
void ShutdownStateMachine::finishedShutdownProc(bool stillRunning)
{
    traceEntry("finishedShutdownProc");
    // First of all the call is dropped, so that a pending hold or result cannot act while the rest
    // is taken down.
    osCall.drop();
    stopUPSEventTimer(EVT_COMMUNICATION_ERROR);
    // Stopping the timer is not enough, as its command may be on its way already. The event stays
    // blocked until it is reported again.
    eventWaitEnable[EVT_COMMUNICATION_ERROR] = false;
    stopUPSEventTimer(EVT_OVER_LOAD);
    eventWaitEnable[EVT_OVER_LOAD] = false;
    clearWaitBeforeShutdown();
    sendTrayIconShutdownStatusNotify(SHUTDOWN_EVENT_FINISHED);
    sendShutdownNotify(ADDR_KEY_SCHEDULER_CTRL, SHUTDOWN_NOTIFY_FINISHED);
    sendShutdownNotify(ADDR_KEY_LOGIN_CTRL, SHUTDOWN_NOTIFY_FINISHED);
    // After a failed one, a cause the UPS still reports starts the next
    // shutdown once the UPS controller opens it again.
    stopOrder->sequenceEnded(stillRunning ? UPSStopOrder::Ending::Failed
                                          : UPSStopOrder::Ending::Finished);
    sendShutdownNotify(ADDR_KEY_UPS_CTRL, SHUTDOWN_NOTIFY_FINISHED);
    // Comes last: event, user and schedule requests are refused until the notices have been handed
    // over.
    changeState(STATE_IDLE);
}

// --- timer actions ----------------------------------------------------------------

std::string ShutdownStateMachine::timerCommand(const std::string &name, unsigned long long handle)
{
    return name + "(" + udecimal(handle) + ")";
}

unsigned long long ShutdownStateMachine::createTimer(unsigned long long ms,
                                                     const std::string &command,
                                                     const std::string &args)
{
    // Command and arguments are encoded because they travel as single items of a comma-separated
    // list. The reply is the handle as text; a text that is no number gives 0, meaning that there
    // is no timer.
    const std::string reply =
        commu->call(ADDR_KEY_TIMER_CTRL, "CREATE_TIMER_ACTION(" + ADDR_KEY_SHUTDOWN_CTRL + "," +
                                             udecimal(ms) + "," + EscapeSequence::encode(command) +
                                             "," + EscapeSequence::encode(args) + ")");
    return convTimerHandle(reply);
}

bool ShutdownStateMachine::updateTimer(unsigned long long handle, unsigned long long ms,
                                       const std::string &command, const std::string &args)
{
    const std::string reply =
        commu->call(ADDR_KEY_TIMER_CTRL, "UPDATE_ACTION_DATA(" + udecimal(handle) + "," +
                                             ADDR_KEY_SHUTDOWN_CTRL + "," + udecimal(ms) + "," +
                                             EscapeSequence::encode(command) + "," +
                                             EscapeSequence::encode(args) + ")");
    return reply == STR_RESPONCE_SUCCESS;
}

bool ShutdownStateMachine::updateEventTimer(unsigned long long handle, unsigned long long ms,
                                            const std::string &args)
{
    return updateTimer(handle, ms, CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER, args);
}

// Returns 0 for text that does not begin with a digit after leading white space, and for a number
// too large: " 42" gives 42, "-1" gives 0.
unsigned long long ShutdownStateMachine::convTimerHandle(const std::string &text)
{
    const char *begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    std::string error;
    unsigned long long handle = 0;
    // strtoull would accept a minus sign and wrap the value around, turning "-1" into the largest
    // handle.
    if (!std::isdigit(static_cast<unsigned char>(*begin))) {
        // A sign is refused too: no handle is negative.
        error = "invalid argument";
    } else {
        // strtoull sets errno on an error but does not clear it on success, so an old ERANGE would
        // be taken for this call's.
        errno = 0;
        char *end = nullptr;
        handle = std::strtoull(begin, &end, 10);
        if (errno == ERANGE)
            error = "out of range";
    }
    if (!error.empty()) {
        trace(" Convert TimerHandle Error [%s] : %s", text.c_str(), error.c_str());
        return 0;
    }
    return handle;
}

void ShutdownStateMachine::deleteTimer(unsigned long long handle)
{
    commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("DELETE_TIMER_ACTION", handle));
}

std::string ShutdownStateMachine::sendShutdownTimerStart(shutdownExecType kind,
                                                         unsigned long long ms,
                                                         const std::string &command,
                                                         const std::string &args)
{
    // Each kind of shutdown has one timer, which carries the steps in turn: an event sequence
    // loads it with step 2, then 3, then 4. Creating or updating it does not run it, hence the
    // start at the end.
    const auto found = shutdownTimers.find(kind);
    if (found != shutdownTimers.end()) {
        // A running action takes new data only once stopped.
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", found->second));
        updateTimer(found->second, ms, command, args);
    } else {
        shutdownTimers[kind] = createTimer(ms, command, args);
    }
    return commu->call(ADDR_KEY_TIMER_CTRL,
                       timerCommand("START_TIMER_ACTION", shutdownTimers[kind]));
}

std::string ShutdownStateMachine::sendVYXShutdownEventTimerStart(upsevent event,
                                                                 unsigned long long ms,
                                                                 const std::string &command,
                                                                 const std::string &args)
{
    // A further report of the same event stops its timer and starts the time from the beginning.
    const auto found = eventTimers.find(event);
    if (found != eventTimers.end()) {
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", found->second));
        updateTimer(found->second, ms, command, args);
    } else {
        eventTimers[event] = createTimer(ms, command, args);
    }
    return commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("START_TIMER_ACTION", eventTimers[event]));
}

std::string ShutdownStateMachine::stopUPSEventTimer(upsevent event)
{
    std::string result = "Non";
    const auto found = eventTimers.find(event);
    // The handle stays in the map, as the timer is only stopped and will be reused.
    if (found != eventTimers.end())
        result = commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", found->second));
    trace("stopUPSEventTimer Call : result = %s", result.c_str());
    return result;
}

void ShutdownStateMachine::clearDelayOutletShutdown()
{
    for (const auto &entry : outletTimers)
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", entry.second));
}

void ShutdownStateMachine::sendAllEentTimerStop()
{
    // Stops the timers without deleting them. waitKind is left as it is; clearWaitBeforeShutdown()
    // resets it when the sequence ends.
    if (waitTimer != 0)
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", waitTimer));
    for (const auto &entry : eventTimers)
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", entry.second));
    for (const auto &entry : shutdownTimers)
        commu->call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION", entry.second));
    clearDelayOutletShutdown();
}

// --- notifications ----------------------------------------------------------------

std::string ShutdownStateMachine::setRetard(const std::string &to, const std::string &command)
{
    // The command is encoded whole, because its own parentheses and commas would otherwise be read
    // as part of the outer one. The receiver gets it through the retarder, not from this call
    // directly.
    return commu->call(ADDR_KEY_RETARDER_CTRL,
                       "SET_RETARD(" + to + ",0," + EscapeSequence::encode(command) + ")");
}

std::string ShutdownStateMachine::sendTrayIconShutdownStatusNotify(int notify)
{
    return setRetard(ADDR_KEY_TRAY_ICON_CTRL, "NOTIFY_SHUTDOWN_EVENT(" + decimal(notify) + ")");
}

std::string ShutdownStateMachine::sendTrayIconShutdownWaitNotify(int action, long long seconds,
                                                                 int type)
{
    // Countdown notices make sense only before a sequence. While one runs, the tray is told by
    // sendTrayIconShutdownStatusNotify() instead.
    if (currentState != STATE_IDLE)
        return std::string();
    return setRetard(ADDR_KEY_TRAY_ICON_CTRL, "NOTIFY_SHUTDOWN_PRE_EVENT(" + decimal(action) + "," +
                                                  decimal(seconds) + "," + decimal(type) + ")");
}

std::string ShutdownStateMachine::sendShutdownNotify(const std::string &to, int notify)
{
    return setRetard(to, "NOTIFY_SHUTDOWN(" + decimal(notify) + ")");
}

std::string ShutdownStateMachine::sendUPSShutdownExecTimeNotifyset(long long seconds)
{
    return setRetard(ADDR_KEY_UPS_CTRL, "SET_SHUTDOWN_EXEC_TIME(" + decimal(seconds) + ")");
}

void ShutdownStateMachine::sendEventLog(upsevent event, const std::string &detail, long long atMs)
{
    // With atMs at 0 no time is added to the command. Events written late pass the time of the
    // change, so the log shows that time.
    const std::string stamp = atMs > 0 ? "," + LogDB::DatetimeString(atMs) : std::string();
    commu->call(ADDR_KEY_EVENT_LOG,
                "EVENTLOG(" + decimal(event) + ", " + EscapeSequence::encode(detail) + stamp + ")");
}
