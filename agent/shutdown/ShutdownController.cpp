/*
 * Translates shutdown messages from the bus into calls on the shutdown state machine, and the
 * results back into reply texts. receive() puts a Call on its own stack and hands it to Dispatch
 * as the context. The static handler whose format matches unpacks the parameters, calls the state
 * machine and fills Call::reply, which receive() returns. In the other direction the state machine
 * sends through call(), with this controller's address as the sender. The bus must therefore
 * outlive the controller, and the address must be set before the state machine is built.
 */
#include "ShutdownController.h"

#include "AddressBuilder.h"
#include "Communication.h"
#include "MessageGrammar.h"
#include "SharedConstants.h"
#include "ShutdownData.h"
#include "ShutdownDefine.h"
#include "ShutdownStateMachine.h"

#include <cstdio>

// One message being handled. The bus is re-entrant: while a handler runs, the
// state machine's own calls come back into receive(), so each call keeps its
// reply here rather than in the controller.
struct ShutdownController::Call
{
    // The handlers are static functions, so this is their only way to the controller and its state
    // machine.
    ShutdownController *self;
    // Stays empty unless a handler writes it; the sender then gets an empty message.
    std::string reply;
};

namespace {
// The cast holds only because receive() passes a pointer to exactly this type. The Call lives on
// receive()'s stack, so a handler must not keep the pointer for later work.
ShutdownController::Call *callOf(void *context)
{
    return static_cast<ShutdownController::Call *>(context);
}

// A number beyond 32 bits is cut, not refused: 4294967297 (2^32 + 1) comes out as 1.
int low32(const parameter &value)
{
    return static_cast<int>(static_cast<long long>(value.value.number));
}

// For commands whose two arguments are a timer handle and an event id. The step stays at its
// default 0.
ShutdownData timerRequest(const std::string &command, const parameter *values)
{
    ShutdownData data(command);
    // Taken at full width, not through low32(): a shortened handle would name a different timer
    // action.
    data.timerHandle = static_cast<unsigned long long>(values[0].value.number);
    data.eventId = low32(values[1]);
    return data;
}

// For the "(%n,%n)" step commands: "(7,3)" gives timer handle 7 and step 3, the UPS shutdown. The
// event id keeps its default of -1, since a step carries no event.
ShutdownData stepRequest(const std::string &command, const parameter *values)
{
    ShutdownData data(command);
    data.timerHandle = static_cast<unsigned long long>(values[0].value.number);
    data.setProcCmd(low32(values[1]));
    return data;
}
} // namespace

ShutdownController::ShutdownController(Communication *bus, ShutdownWaits waits) : m_bus(bus)
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_SHUTDOWN_CTRL);
    m_address = builder.createAddress();
    // Needs m_address, which is also the sender of whatever the state machine sends through call()
    // from the next line on.
    m_bus->connect(m_address, this);
    m_stateMachine = std::make_unique<ShutdownStateMachine>(this, waits);
}

ShutdownController::~ShutdownController()
{
    // Comes first, while m_stateMachine is still set: the handlers use that pointer unchecked, and
    // reset() clears it before the state machine is deleted. The explicit reset() matters too:
    // members are destroyed in reverse order of declaration, so without it m_address would be gone
    // before the state machine made its last calls.
    m_bus->disconnect(m_address, this);
    // Deletes the timer actions through call(), which needs the bus still.
    m_stateMachine.reset();
}

// The common shape of a status reply: "RES_EXEC_USER_SHUTDOWN" with rc 0 becomes
// "RES_EXEC_USER_SHUTDOWN{0}".
std::string ShutdownController::convRespCmd(const std::string &name, int rc)
{
    return name + "{" + std::to_string(rc) + "}";
}

// A failed bus call comes back as the plain text "Error", not as an exception or a code. It does
// not have the "RES_" form that callers such as SequenceOSCall::send() read, so they take it as a
// failure.
std::string ShutdownController::call(std::string to, std::string message)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData reply;
    if (m_bus->call(m_address, builder.createAddress(), CommunicationData(message), &reply) < 0)
        return "Error";
    return reply.getMessage();
}

// One table serves every controller, as the handlers find theirs through the context. Each format
// must supply at least the parameters its handler indexes, in that order and of that kind.
// Dispatch gets no row count, so the null row has to stay last.
dispatch_table_elem *ShutdownController::getDispatchTable()
{
    // Built on first use, so the format texts exist before it points at them.
    // Order matters: a format that ends before the message still matches.
    static dispatch_table_elem table[] = {
        {CMD_EXEC_VYX_SHUTDOWN.c_str(), &ShutdownController::cmdExecVYXShutdown},
        {CMD_EXEC_VYX_SHUTDOWN_FROM_TIMER.c_str(),
         &ShutdownController::cmdExecVYXShutdownFromTimer},
        {CMD_SET_SHUTDOWN_PARAM.c_str(), &ShutdownController::cmdSetShutdownParam},
        {CMD_GET_SHUTDOWN_PARAM.c_str(), &ShutdownController::cmdGetShutdownParam},
        {CMD_EXEC_URGENCY_SHUTDOWN.c_str(), &ShutdownController::cmdExecUrgencyShutdown},
        {CMD_EXEC_USER_SHUTDOWN.c_str(), &ShutdownController::cmdExecUserShutdown},
        {CMD_EXEC_SCHEDULE_SHUTDOWN.c_str(), &ShutdownController::cmdExecScheduleShutdown},
        {CMD_DISTRIBUTE_EVENT.c_str(), &ShutdownController::cmdEventNotify},
        {CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND.c_str(), &ShutdownController::cmdExecVYXShutdownProcCmd},
        {CMD_EXEC_USERSHUTDOWN_PROC_COMMAND.c_str(),
         &ShutdownController::cmdExecUserShutdownProcCmd},
        {CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND.c_str(),
         &ShutdownController::cmdExecScheduleShutdownProcCmd},
        {CMD_SET_SHUTDOWN_COUNT_STATUS.c_str(), &ShutdownController::cmdEventTrayIconNotify},
        {CMD_GET_SHUTDOWN_OPTION.c_str(), &ShutdownController::cmdGetShutdownOption},
        {CMD_SET_SHUTDOWN_OPTION.c_str(), &ShutdownController::cmdSetShutdownOption},
        {CMD_GET_SHUTDOWN_STATUS.c_str(), &ShutdownController::cmdGetShutdownStatus},
        {CMD_NOTIFY_COMPLETED_SHUTDOWN.c_str(), &ShutdownController::cmdNotifyShutdownCompleted},
        {CMD_EXEC_UPS_OUTLET_SHUTDOWN.c_str(), &ShutdownController::cmdExecUPSOutletShutdown},
        {nullptr, nullptr},
    };
    return table;
}

CommunicationData ShutdownController::receive(CommunicationData message)
{
    Call call{this, std::string()};
    std::printf("ShutdownController::received : %s\n", message.getMessage().c_str());
    // Flushed before dispatching, so the line is out before a handler runs long or nested messages
    // print theirs.
    std::fflush(stdout);
    // The result goes only to the console. The sender sees just the reply text.
    const int result = Dispatch(getDispatchTable(), nullptr, message.getMessage(), &call);
    if (result == 0)
        std::printf("SUCCESS : %d\n", result);
    else
        std::printf("ERROR : %d\n", result);
    std::fflush(stdout);
    return CommunicationData(call.reply);
}

int ShutdownController::cmdExecVYXShutdown(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execEvent(timerRequest(EXEC_VYX_SHUTDOWN_PROC, values));
    call->reply = convRespCmd("RES_EXEC_VYX_SHUTDOWN", rc);
    // 0 means the message was handled. Whether the state machine accepted the request is told only
    // by the rc inside the reply.
    return 0;
}

// Builds the same request as cmdExecVYXShutdown; only the entry point, execTimerEvent() instead of
// execEvent(), tells the state machine that a timer delivered it.
int ShutdownController::cmdExecVYXShutdownFromTimer(message_header *, parameter *values,
                                                    void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execTimerEvent(timerRequest(EXEC_VYX_SHUTDOWN_PROC, values));
    call->reply = convRespCmd("RES_EXEC_VYX_SHUTDOWN_FROM_TIMER", rc);
    return 0;
}

// The indexes are the argument order of the command: twelve numbers, then the UPS index as text.
// Here the state machine composes the whole reply, so convRespCmd() is not used.
int ShutdownController::cmdSetShutdownParam(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    ShutdownParamData param;
    param.setUPSOutputConcent(low32(values[0]));
    param.setWaitTime(low32(values[1]));
    param.setShutdownDelayTime(low32(values[2]));
    param.setWaitExternalCmdTime(low32(values[3]));
    param.setShutdownExeTime(low32(values[4]));
    param.setOSShutdownMode(low32(values[5]));
    param.setVirtualSvrShutdownMode(low32(values[6]));
    param.setUPSAutoStopType(low32(values[7]));
    param.setVirtualSvrGuestShutdownMode(low32(values[8]));
    param.setExternalDeviceWaitTimeA(low32(values[9]));
    param.setExternalDeviceWaitTimeB(low32(values[10]));
    param.setExternalDeviceWaitTimeC(low32(values[11]));
    param.setUPSIndex(values[12].value.text);
    call->reply = call->self->m_stateMachine->execSetParam(param);
    return 0;
}

int ShutdownController::cmdGetShutdownParam(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    call->reply = call->self->m_stateMachine->execGetParam(low32(values[0]));
    return 0;
}

int ShutdownController::cmdExecUrgencyShutdown(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execEvent(timerRequest(EXEC_URGENCY_SHUTDOWN_PROC, values));
    call->reply = convRespCmd("RES_EXEC_URGENCY_SHUTDOWN", rc);
    return 0;
}

int ShutdownController::cmdExecUserShutdown(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    ShutdownData request(EXEC_USER_SHUTDOWN_PROC);
    // Seconds, passed without low32() because the request holds them as long long. No timer or
    // event stands behind a user's request, so those fields keep their defaults.
    request.setWaitTimeShutdownStart(values[0].value.number);
    const int rc = call->self->m_stateMachine->execEvent(request);
    call->reply = convRespCmd("RES_EXEC_USER_SHUTDOWN", rc);
    return 0;
}

int ShutdownController::cmdExecScheduleShutdown(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    ShutdownData request(EXEC_SCHEDULE_SHUTDOWN_PROC);
    request.bootEnable = low32(values[0]);
    // Minutes, kept at full width, unlike the boot-enable value above.
    request.intervalMinutes = values[1].value.number;
    const int rc = call->self->m_stateMachine->execEvent(request);
    call->reply = convRespCmd("RES_EXEC_SCHEDULE_SHUTDOWN", rc);
    return 0;
}

int ShutdownController::cmdEventNotify(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    const int event = low32(values[0]);
    std::printf("ShutdownController::execEventNotify:  event id = %d\n", event);
    std::fflush(stdout);
    call->reply = call->self->m_stateMachine->notifyUPSEvent(event, values[1].value.text);
    return 0;
}

// A step of a running event-driven shutdown. The user and schedule versions below differ only in
// the exec text, which tells the state machine whose sequence the step belongs to, and in the
// reply name. These replies put "RES_" before the full command name, so "CMD_" stays in them.
int ShutdownController::cmdExecVYXShutdownProcCmd(message_header *, parameter *values,
                                                  void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execEvent(stepRequest(VYX_SHUTDOWN_EXEC_PROC_CMD, values));
    call->reply = convRespCmd("RES_CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND", rc);
    return 0;
}

int ShutdownController::cmdExecUserShutdownProcCmd(message_header *, parameter *values,
                                                   void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execEvent(stepRequest(USER_SHUTDOWN_EXEC_PROC_CMD, values));
    call->reply = convRespCmd("RES_CMD_EXEC_USERSHUTDOWN_PROC_COMMAND", rc);
    return 0;
}

int ShutdownController::cmdExecScheduleShutdownProcCmd(message_header *, parameter *values,
                                                       void *context)
{
    Call *call = callOf(context);
    const int rc =
        call->self->m_stateMachine->execEvent(stepRequest(SCHEDULE_SHUTDOWN_EXEC_PROC_CMD, values));
    call->reply = convRespCmd("RES_CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND", rc);
    return 0;
}

int ShutdownController::cmdEventTrayIconNotify(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    const int value = low32(values[0]);
    std::printf("ShutdownController::execEventTrayIconNotify: event = %d\n", value);
    std::fflush(stdout);
    const std::string result = call->self->m_stateMachine->notifyTrayIconEvent(value);
    // The state machine answers with a text here; anything but the success text is reduced to -1.
    call->reply =
        convRespCmd("RES_SET_SHUTDOWN_COUNT_STATUS", result == STR_RESPONCE_SUCCESS ? 0 : -1);
    return 0;
}

int ShutdownController::cmdGetShutdownOption(message_header *, parameter *, void *context)
{
    Call *call = callOf(context);
    call->reply = call->self->m_stateMachine->execGetOption();
    return 0;
}

// The arguments follow the fixed flag order of ShutdownOptionData, from the urgent flag at 0 to
// the overload flag at 17. The record starts empty and gets all 18 flags, so a sender must supply
// the full set, not just the changes.
int ShutdownController::cmdSetShutdownOption(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    ShutdownOptionData option;
    option.setUrgentShutdownFlag(low32(values[0]));
    option.setLackofRemainingUpTimeFlag(low32(values[1]));
    option.setCommuErrorFlag(low32(values[2]));
    option.setHWAbnormalFlag(low32(values[3]));
    option.setOverVoltageFlag(low32(values[4]));
    option.setDCBusFlag(low32(values[5]));
    option.setOverLoadTimeOutFlag(low32(values[6]));
    option.setOutputShortFlag(low32(values[7]));
    option.setBatteryOverChargeFlag(low32(values[8]));
    option.setBatterUnderChargeFlag(low32(values[9]));
    option.setOverTemperatureFlag(low32(values[10]));
    option.setFanFlag(low32(values[11]));
    option.setTXFlag(low32(values[12]));
    option.setBatteryWeakFlag(low32(values[13]));
    option.setTestWeakFlag(low32(values[14]));
    option.setTestHWAbnormalFlag(low32(values[15]));
    option.setBypassFlag(low32(values[16]));
    option.setOverLoadCapacityFlag(low32(values[17]));
    call->reply = call->self->m_stateMachine->execSetOption(option);
    return 0;
}

int ShutdownController::cmdGetShutdownStatus(message_header *, parameter *, void *context)
{
    Call *call = callOf(context);
    const ShutdownStateMachine::Status status = call->self->m_stateMachine->getShutdownStatus();
    // The longest reply, with a negative 32-bit state and a negative 64-bit time, takes 68
    // characters and the end mark, so it fits.
    char text[96];
    // A running shutdown in count state 2 with 30 seconds left reads
    // "RES_GET_SHUTDOWN_COUNT_STATUS{0}{1,2,30}". The first number is a constant 0, as the query
    // has no failure of its own.
    std::snprintf(text, sizeof text, "RES_GET_SHUTDOWN_COUNT_STATUS{%d}{%s,%d,%ld}", 0,
                  status.running ? "1" : "0", status.countState,
                  static_cast<long>(status.remainingSeconds));
    call->reply = text;
    return 0;
}

int ShutdownController::cmdNotifyShutdownCompleted(message_header *, parameter *values,
                                                   void *context)
{
    Call *call = callOf(context);
    const int rc = call->self->m_stateMachine->notifyShutdownFinished(values[0].value.number);
    call->reply = convRespCmd("RES_NOTIFY_COMPLETED_SHUTDOWN", rc);
    return 0;
}

int ShutdownController::cmdExecUPSOutletShutdown(message_header *, parameter *values, void *context)
{
    Call *call = callOf(context);
    // The value comes from the second argument, so the command's format must supply at least two.
    const int rc = call->self->m_stateMachine->execOutletShutdown(low32(values[1]));
    call->reply = convRespCmd("RES_EXEC_UPS_OUTLET_SHUTDOWN", rc);
    return 0;
}
