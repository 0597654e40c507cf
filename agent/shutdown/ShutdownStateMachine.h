#pragma once

#include "SequenceOSCall.h"
#include "ShutdownData.h"
#include "ShutdownOptionData.h"
#include "ShutdownParam.h"
#include "ShutdownParamData.h"
#include "ShutdownWaits.h"
#include "UPSStopOrder.h"

#include "AfterSave.h"
#include "MonotonicClock.h"

#include <map>
#include <memory>
#include <string>

class ICommu;

// Decides whether, when and how the agent shuts down, and runs the timed
// sequence. Every wait of its steps is a one-shot timer action of
// "TimerController" whose command comes back through the owning controller
// (a held OS call alone waits on its own timer, in SequenceOSCall), and every
// notification goes through the owner's ICommu, either directly or through
// the retarder with delay 0.
//
// Bus calls are synchronous and re-entrant: an event written here is
// distributed back into notifyUPSEvent before sendEventLog returns, so every
// operation must tolerate being re-entered from its own calls.
class ShutdownStateMachine
{
public:
    enum State
    {
        STATE_IDLE = 0,
        STATE_EVENT_DELAY = 1,
        STATE_EVENT_EXTERNAL = 2,
        STATE_EVENT_UPS = 3,
        STATE_EVENT_OS = 4,
        STATE_USER_DELAY = 5,
        STATE_USER_EXTERNAL = 6,
        STATE_USER_UPS = 7,
        STATE_USER_OS = 8,
        STATE_SCHEDULE_DELAY = 9,
        STATE_SCHEDULE_EXTERNAL = 10,
        STATE_SCHEDULE_UPS = 11,
        STATE_SCHEDULE_OS = 12,
        STATE_URGENCY = 13,
    };
    enum ExecType
    {
        EXEC_EVENT = 1,
        EXEC_URGENCY = 2,
        EXEC_USER = 3,
        EXEC_SCHEDULE = 4
    };
    enum Outlet
    {
        OUTLET_B = 1,
        OUTLET_C = 2
    };

    struct Status
    {
        bool running = false;
        int countState = 0; // 0 none, 1 counting, 2 paused
        long long remainingSeconds = 0;
    };

    // Builds the shutdown settings, reading or creating their files. The
    // waits are timed on clock (tests move one by hand), else on the
    // machine's own monotonic clock.
    explicit ShutdownStateMachine(ICommu *commu, ShutdownWaits waits = ShutdownWaits(),
                                  const MonotonicClock *clock = nullptr);
    // Deletes every timer action the machine holds.
    ~ShutdownStateMachine();
    ShutdownStateMachine(const ShutdownStateMachine &) = delete;
    ShutdownStateMachine &operator=(const ShutdownStateMachine &) = delete;

    // Start and step requests: 0 accepted, -1 refused.
    int execEvent(ShutdownData request);
    // A delayed event or a countdown has run out: 0 or -1.
    int execTimerEvent(ShutdownData request);
    // Every event the event log distributes; the reply text.
    std::string notifyUPSEvent(upsevent event, const std::string &detail);
    // 1 resume, 2 pause the countdown; the timer service's reply or "NON".
    std::string notifyTrayIconEvent(int value);
    Status getShutdownStatus();

    std::string execSetParam(ShutdownParamData param);
    std::string execGetParam(int kind);
    std::string execSetOption(ShutdownOptionData option);
    std::string execGetOption();

    int notifyShutdownFinished(long long start);
    int execOutletShutdown(int upsOutlet);

    int state() const { return currentState; }
    // The stop orders this machine sent, and how its last sequence ended.
    std::shared_ptr<UPSStopOrder> stopOrders() const { return stopOrder; }

private:
    bool acceptEvent(const ShutdownData &request);
    bool changeState(int state);
    bool isShutdownTargetEvent(upsevent event);
    bool runWaitBeforeShutdown(upsevent event, int type);
    bool stopWaitBeforeShutdown(upsevent event);
    void clearWaitBeforeShutdown();
    std::string execRecoverEvent(upsevent event);
    bool execUserShutdownWait(const ShutdownData &request);
    bool execVYXShutdownProc(const ShutdownData &request, ShutdownParamData param);
    bool execUserShutdownProc(const ShutdownData &request, ShutdownParamData param);
    bool execScheduleShutdownProc(const ShutdownData &request, ShutdownParamData param);
    void fixedUseShutdownParam(shutdownExecType kind, upsevent event);
    ShutdownParamData getShutdownParam() const;
    ShutdownOptionData getShutdownOption() const;
    std::string setShutdownParam(ShutdownParamData param);
    std::string setShutdownOption(const ShutdownOptionData &option);

    // Sequence steps.
    void startShutdownProc();
    bool execShutdownStartDelay(ShutdownParamData param);
    bool execExternalCommand(ShutdownParamData param);
    bool execWaitExternalCommand(ShutdownParamData param);
    bool execVirtualPCShutdown(ShutdownParamData param);
    bool execUPSShutdown(ShutdownParamData param);
    bool execUPSScheduleShutdown(ShutdownParamData param);
    bool execOSShutdown(ShutdownParamData param, bool useOSShutdownMode);
    bool execUrgencyShutdown(ShutdownParamData param);
    bool execUPSUrgencyShutdown(ShutdownParamData param);
    void registTimerOutletDelay(ShutdownParamData param);
    bool setOutletDelayTimer(int upsOutlet, unsigned long long ms);
    void registRetardNortifyShutdownComplete(long long time);
    // stillRunning: the OS shutdown failed, the computer runs on.
    void finishedShutdownProc(bool stillRunning = false);
    // The OS shutdown call, once the UPS holds an order that leaves the OS
    // its time after it, or the call has waited its bound, or a longer wait
    // would leave the OS less than its time under a stop already ordered.
    void startOSCall(bool urgent, int mode);
    void keepOutputOnThenCallOS();
    void callOS();
    void osCallResult(bool ok);
    // Takes back the stop orders this shutdown sent.
    void cancelStopOrders();
    // "A,B,C" for the UPS order with outlet A's delay a; clears both pending
    // flags of fixedParam.
    std::string buildOutletTriple(int a);
    // The restart flag and minutes of a scheduled order with outlet A's delay a,
    // each followed by a comma.
    std::string scheduleOrderHead(ShutdownParamData param, int a) const;
    long long scheduleRestartMinutes(ShutdownParamData param, int a) const;
    // Outlet A's delay for an order sent now: the OS time after the call,
    // and no sooner than the running order.
    int outletADelay();
    // name(head + triple) to the UPS controller, kept as the order the UPS
    // may hold.
    void sendStopOrder(const std::string &name, const std::string &head, int a,
                       const std::string &triple);
    static std::string stepCommand(shutdownExecType kind);

    // Timer actions.
    unsigned long long createTimer(unsigned long long ms, const std::string &command,
                                   const std::string &args);
    bool updateTimer(unsigned long long handle, unsigned long long ms, const std::string &command,
                     const std::string &args);
    bool updateEventTimer(unsigned long long handle, unsigned long long ms,
                          const std::string &args);
    static unsigned long long convTimerHandle(const std::string &text);
    void deleteTimer(unsigned long long handle);
    std::string sendShutdownTimerStart(shutdownExecType kind, unsigned long long ms,
                                       const std::string &command, const std::string &args);
    std::string sendVYXShutdownEventTimerStart(upsevent event, unsigned long long ms,
                                               const std::string &command, const std::string &args);
    std::string stopUPSEventTimer(upsevent event);
    void clearDelayOutletShutdown();
    void sendAllEentTimerStop();
    std::string timerCommand(const std::string &name, unsigned long long handle);

    // Notifications.
    std::string setRetard(const std::string &to, const std::string &command);
    std::string sendTrayIconShutdownStatusNotify(int notify);
    std::string sendTrayIconShutdownWaitNotify(int action, long long seconds, int type);
    std::string sendShutdownNotify(const std::string &to, int notify);
    std::string sendUPSShutdownExecTimeNotifyset(long long seconds);
    // atMs: the time the event happened, for one written later.
    void sendEventLog(upsevent event, const std::string &detail, long long atMs = 0);

    ICommu *commu;
    int currentState = STATE_IDLE;
    int prevState = STATE_IDLE;
    ShutdownParam shutdownParam;
    // The change events of stored parameters wait for their files.
    AfterSave afterSave;
    ShutdownParamData fixedParam;
    int scheduleBootEnable = 0;
    long long scheduleIntervalMinutes = 0;
    std::map<upsevent, unsigned long long> eventTimers;
    std::map<upsevent, bool> eventWaitEnable;
    unsigned long long waitTimer = 0;
    int waitKind = 0;
    std::map<shutdownExecType, unsigned long long> shutdownTimers;
    std::map<int, unsigned long long> outletTimers;
    long long nowMs() const { return clock->nowMs(); }
    ShutdownWaits waits;
    MonotonicClock ownClock;
    const MonotonicClock *clock;
    // Shared with the UPS controller, which asks it at a reopen.
    std::shared_ptr<UPSStopOrder> stopOrder;
    std::string stopOrderName;
    // A stop order went out in this shutdown (outlets B and C included).
    bool upsOrdersSent = false;
    SequenceOSCall osCall;
};
