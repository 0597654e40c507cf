/*
 * Answers timer commands from the bus and passes each one to a TimerProcess living on a worker
 * thread. A message goes through the dispatch table to a static handler, which finds its
 * controller in the context pointer and leaves its answer in the reply member. Fired actions come
 * back as queued signals, and slotCallEvent sends their command over the bus from the controller's
 * own thread.
 */
#include "TimerController.h"

#include "AddressBuilder.h"
#include "Communication.h"
#include "MessageGrammar.h"
#include "MonotonicClock.h"
#include "SharedConstants.h"
#include "TimerProcess.h"

#include <QDebug>

#include <vector>

namespace {

// The handlers are static table entries, so the object travels as the context that receive gives
// to Dispatch.
TimerController *self(void *context)
{
    return static_cast<TimerController *>(context);
}

unsigned long long handleOf(const parameter &value)
{
    return static_cast<unsigned long long>(value.value.number);
}

// Address, waiting time, command and arguments starting at values[first].
TimerActionData actionData(const parameter *values, int first)
{
    // The handle stays 0 here: creation issues one, and an update keeps the one the action has.
    TimerActionData data;
    data.setAddr(values[first].value.text);
    data.setWaitTime(static_cast<unsigned long long>(values[first + 1].value.number));
    data.setExecCommand(values[first + 2].value.text);
    data.setExecCmdArgs(values[first + 3].value.text);
    return data;
}

} // namespace

TimerController::TimerController(Communication *bus, QObject *parent, int tickIntervalMs,
                                 std::shared_ptr<const MonotonicClock> clock)
    : QICommuTimer(parent), bus(bus)
{
    // Needed before the worker fires anything: a queued signal can carry a TimerActionData only
    // when its type is registered.
    TimerActionData::registerMetaType();
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_TIMER_CTRL);
    ownAddress = builder.createAddress();
    bus->connect(ownAddress, this);
    // Without a clock from the caller the controller makes its own.
    init(tickIntervalMs, clock ? std::move(clock) : std::make_shared<MonotonicClock>());
}

TimerController::~TimerController()
{
    bus->disconnect(ownAddress, this);
    if (workerThread.isRunning()) {
        // stopLoop comes first so that the worker drops its actions and fires no more. The wait is
        // needed because a QThread must not be destroyed while it runs.
        process->stopLoop();
        workerThread.quit();
        workerThread.wait();
    }
}

void TimerController::init(int tickIntervalMs, std::shared_ptr<const MonotonicClock> clock)
{
    // Created without a parent, since Qt does not move an object that has one to another thread.
    process = new TimerProcess(this, tickIntervalMs, std::move(clock));
    process->moveToThread(&workerThread);
    // The process is deleted on its own thread as that thread ends, so the destructor does not
    // delete it.
    connect(&workerThread, &QThread::finished, process, &QObject::deleteLater);
    workerThread.setObjectName("TimerService"); // the thread's name in ps and /proc
    workerThread.start(QThread::InheritPriority);
}

dispatch_table_elem *TimerController::getDispatchTable()
{
    // Built on first use, so the format constants exist before it points
    // at them.
    static dispatch_table_elem table[] = {
        {CMD_CREATE_TIMER_ACTION.c_str(), &TimerController::cmdCreateTimerAction},
        {CMD_DELETE_TIMER_ACTION.c_str(), &TimerController::cmdDeleteTimerAction},
        {CMD_UPDATE_ACTION_DATA.c_str(), &TimerController::cmdUpdateActionData},
        {CMD_START_TIMER_ACTION.c_str(), &TimerController::cmdStartTimerAction},
        {CMD_STOP_TIMER_ACTION.c_str(), &TimerController::cmdStopTimerAction},
        {CMD_PAUSE_TIMER_ACTION.c_str(), &TimerController::cmdPauseTimerAction},
        {CMD_RESUME_TIMER_ACTION.c_str(), &TimerController::cmdResumeTimerAction},
        {CMD_GET_TIMER_ACTION_STATE.c_str(), &TimerController::cmdGetTimerActionState},
        {nullptr, nullptr},
    };
    return table;
}

CommunicationData TimerController::receive(CommunicationData message)
{
    // Cleared for each message, so one that no handler answers gets an empty reply and not the
    // previous one.
    reply = CommunicationData();
    qDebug().noquote() << "TimerController::received :"
                       << QString::fromStdString(message.getMessage());
    const int result = Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    if (result != 0)
        qDebug("ERROR : %d", result);
    else
        qDebug("SUCCESS : %d", result);
    return reply;
}

// Sets the bus answer and gives the matching handler result, 0 or -1. Receive only logs that
// result; the sender sees the reply text.
int TimerController::replyResult(bool success)
{
    reply = CommunicationData(success ? STR_RESPONCE_SUCCESS : STR_RESPONCE_FAIL);
    return success ? 0 : -1;
}

int TimerController::cmdCreateTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    const unsigned long long handle = controller->process->createTimerAction(actionData(values, 0));
    // The reply is the bare handle in decimal, or "0" when no action could be created.
    controller->reply = CommunicationData(std::to_string(handle));
    return 0;
}

int TimerController::cmdDeleteTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    // Deleting an unknown handle is answered with success too, so a repeated delete does no harm.
    controller->process->deleteTimerAction(handleOf(values[0]));
    controller->reply = CommunicationData(STR_RESPONCE_SUCCESS);
    return 0;
}

int TimerController::cmdUpdateActionData(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    // The handle comes first, so the settings start at index 1. The update fails for an unknown
    // handle or an action that is not stopped.
    return controller->replyResult(
        controller->process->updateTimerData(handleOf(values[0]), actionData(values, 1)));
}

int TimerController::cmdStartTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    // Fails for an unknown handle or an action already running or paused; a paused one needs a
    // resume.
    return controller->replyResult(controller->process->startTimerAction(handleOf(values[0])));
}

int TimerController::cmdStopTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    // Fails when the action is already stopped, which includes one that has just fired.
    return controller->replyResult(controller->process->stopTimerAction(handleOf(values[0])));
}

int TimerController::cmdPauseTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    return controller->replyResult(controller->process->pauseTimerAction(handleOf(values[0])));
}

int TimerController::cmdResumeTimerAction(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    return controller->replyResult(controller->process->resumeTimerAction(handleOf(values[0])));
}

int TimerController::cmdGetTimerActionState(message_header *, parameter *values, void *context)
{
    TimerController *controller = self(context);
    const TimerProcess::ActionState state =
        controller->process->getTimerActionState(handleOf(values[0]));
    // The second group holds state, waiting time and remaining time. A running action with 4000 of
    // 10000 ms left gives {1,10000,4000}; an unknown handle gives {-1,0,0}, still after the result
    // {0}.
    controller->reply = CommunicationData(
        "RES_GET_TIMER_ACTION_STATE{0}{" + std::to_string(state.state) + "," +
        std::to_string(state.waitTime) + "," + std::to_string(state.remainingTime) + "}");
    return 0;
}

std::string TimerController::call(std::string to, std::string message)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData answer;
    const int result =
        bus->call(ownAddress, builder.createAddress(), CommunicationData(message), &answer);
    // A negative bus result becomes the text "Error", so callers get a string in both cases.
    return result < 0 ? std::string("Error") : answer.getMessage();
}

// Works on the copy of the settings taken at firing, so an action stopped or deleted while the
// event was queued still sends its command. The receiver's answer is dropped.
void TimerController::slotCallEvent(TimerActionData data)
{
    call(data.getAddr(), data.firedCommand());
}
