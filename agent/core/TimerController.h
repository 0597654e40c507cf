#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "QICommuTimer.h"
#include "Receivable.h"

#include <QThread>

#include <memory>

class Communication;
class MonotonicClock;
class TimerProcess;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The bus component "TimerController": named, restartable timer actions.
// A component creates an action (receiver, waiting time, command,
// arguments), gets its handle and drives it by handle; a running action
// whose time is up sends command(handle[,arguments]) to its receiver, from
// "TimerController", on the thread that owns the controller, and stops.
class TimerController : public QICommuTimer, public Receivable
{
    Q_OBJECT

public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getDispatchTable();
    static constexpr int DEFAULT_TICK_INTERVAL_MS = 1000;

    // clock null: the steady clock.
    explicit TimerController(Communication *bus, QObject *parent = nullptr,
                             int tickIntervalMs = DEFAULT_TICK_INTERVAL_MS,
                             std::shared_ptr<const MonotonicClock> clock = nullptr);
    ~TimerController() override;

    CommunicationData receive(CommunicationData message) override;
    std::string call(std::string to, std::string message) override;

public slots:
    void slotCallEvent(TimerActionData data) override;

private:
    void init(int tickIntervalMs, std::shared_ptr<const MonotonicClock> clock);

    static int cmdCreateTimerAction(message_header *, parameter *values, void *context);
    static int cmdDeleteTimerAction(message_header *, parameter *values, void *context);
    static int cmdUpdateActionData(message_header *, parameter *values, void *context);
    static int cmdStartTimerAction(message_header *, parameter *values, void *context);
    static int cmdStopTimerAction(message_header *, parameter *values, void *context);
    static int cmdPauseTimerAction(message_header *, parameter *values, void *context);
    static int cmdResumeTimerAction(message_header *, parameter *values, void *context);
    static int cmdGetTimerActionState(message_header *, parameter *values, void *context);

    int replyResult(bool success);

    TimerProcess *process = nullptr;
    QThread workerThread;
    Communication *bus;
    Address ownAddress;
    CommunicationData reply;
};
