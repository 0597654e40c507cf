/*
 * Stands between the message bus and the tray icon daemon. Bus notices are rebuilt as key and
 * value messages and sent through the server; daemon requests become bus calls whose reply texts
 * are parsed back into such messages. During a shutdown countdown a one-shot timer action makes it
 * push the UPS battery and remaining time again and again, restarted after each push. The pushing
 * flag and the change counter keep a late push or a slow daemon answer from restarting the timer
 * once the countdown has changed.
 */
#include "TrayIconController.h"

#include "AddressBuilder.h"
#include "SharedConstants.h"

#include <cstring>
#include <vector>

namespace {

const std::string kFailed = "FAILED";

std::string decimal(long long value)
{
    return std::to_string(value);
}

// A Parse of a whole reply text with a value area sized from it.
bool parseReply(const std::string &reply, const char *format, parameter *values,
                std::vector<char> *text, std::vector<char> *area, char **rest = nullptr)
{
    // Parse takes a pointer to writable text, so it gets a terminated copy and the reply itself
    // stays as it is.
    text->assign(reply.begin(), reply.end());
    text->push_back('\0');
    // The area grows with the reply, so a long text value is not bound to a fixed size.
    area->assign(reply.size() + 8, '\0');
    char *cursor = text->data();
    char *a = area->data();
    if (Parse(&cursor, format, values, &a) != 0)
        return false;
    // The position after the parsed part lies inside text, so the caller must keep that vector
    // while using it.
    if (rest)
        *rest = cursor;
    return true;
}

} // namespace

// Travels through Dispatch as the context of a bus notice. Each message has its own, so a notice
// handled while another is still waiting for the daemon does not overwrite its reply.
struct TrayIconController::BusContext
{
    TrayIconController *self;
    std::string reply;
};

// The same for a daemon request, whose reply is a map of keys and not a text.
struct TrayIconController::TrayContext
{
    TrayIconController *self;
    TrayIconData reply;
};

TrayIconController::TrayIconController(Connector *bus, int daemonReplyTimeoutMs)
    : bus(bus), server(std::make_unique<TrayIconServer>(nullptr, daemonReplyTimeoutMs))
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_TRAY_ICON_CTRL);
    ownAddress = builder.createAddress();
    // The own address must be set by now: it is also the sender of every call, createTimer's among
    // them.
    bus->connect(ownAddress, this);
    server->init(this);
    server->connectServer();
    createTimer();
}

TrayIconController::~TrayIconController()
{
    bus->disconnect(ownAddress, this);
    server->disconnectServer();
    deleteTimer();
}

CommunicationData TrayIconController::receive(CommunicationData message)
{
    BusContext context{this, std::string()};
    // The result of Dispatch is not looked at; a message without a matching handler gets an empty
    // reply.
    Dispatch(getServerDispatchTable(), nullptr, message.getMessage(), &context);
    return CommunicationData(context.reply);
}

TrayIconData TrayIconController::recvClientCommand(const std::string &message)
{
    TrayContext context{this, TrayIconData()};
    // Here too an unknown command leaves the reply without any key set.
    Dispatch(getClientDispatchTable(), nullptr, message, &context);
    return context.reply;
}

std::string TrayIconController::call(const std::string &to, const std::string &text)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData reply;
    // A failed call gives a text that fits none of the reply formats, so callers meet it as a
    // parse failure and need no second check.
    if (bus->call(ownAddress, builder.createAddress(), CommunicationData(text), &reply) < 0)
        return kFailed;
    return reply.getMessage();
}

dispatch_table_elem *TrayIconController::getServerDispatchTable()
{
    // The remaining-time notice is the timer's own command: for handle 7 it arrives as
    // NOTIFY_UPS_REMAIN_INFO(7), and its handler reads no values.
    static dispatch_table_elem table[] = {
        {"NOTIFY_SHUTDOWN_PRE_EVENT(%n,%n,%n)", &TrayIconController::cmdNotifyShutdownPreEvent},
        {"NOTIFY_SHUTDOWN_EVENT(%n)", &TrayIconController::cmdNotifyShutdownEvent},
        {"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(%n)", &TrayIconController::cmdNotifyScheduleWarning},
        {"NOTIFY_UPS_REMAIN_INFO", &TrayIconController::cmdNotifyUpsRemainInfo},
        {"DISTRIBUTE_EVENT(%n,%s)", &TrayIconController::cmdDistributeEvent},
        {"NOTIFY_UPS_STATUS_FOR_TRAYICON(%n)", &TrayIconController::cmdNotifyUpsStatus},
        {"REQUEST_SHUTDOWN_OS_FOR_TRAYICON(%n)", &TrayIconController::cmdRequestShutdownOs},
        {nullptr, nullptr},
    };
    return table;
}

dispatch_table_elem *TrayIconController::getClientDispatchTable()
{
    // Requests from the daemon; their handlers expect a TrayContext, so they must not be mixed
    // with the bus table, whose handlers cast to BusContext.
    static dispatch_table_elem table[] = {
        {"GET_UPS_INFO_FOR_TRAYICON", &TrayIconController::cmdGetUpsInfo},
        {"GET_UPS_EVENT", &TrayIconController::cmdGetUpsEvent},
        {"SET_SHUTDOWN_COUNT_STATUS(%n)", &TrayIconController::cmdSetShutdownCountStatus},
        {"GET_SHUTDOWN_COUNT_STATUS", &TrayIconController::cmdGetShutdownCountStatus},
        {nullptr, nullptr},
    };
    return table;
}

// --- bus notices --------------------------------------------------------------

int TrayIconController::cmdNotifyShutdownPreEvent(message_header *, parameter *values,
                                                  void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "NOTIFY_SHUTDOWN_PRE_EVENT");
    message.setMap(KEY_SHUT_PRE_EVENT, decimal(values[0].value.number));
    message.setMap(KEY_SHUT_COUNT, decimal(values[1].value.number));
    message.setMap(KEY_SHUT_TYPE, decimal(values[2].value.number));
    // The first value decides: 1 begins a countdown, anything else ends it. The daemon gets the
    // same message either way.
    if (values[0].value.number == 1)
        c->self->countdownStarted(message);
    else
        c->self->countdownEnded(message);
    c->reply = "RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}";
    return 0;
}

int TrayIconController::cmdNotifyShutdownEvent(message_header *, parameter *values, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "NOTIFY_SHUTDOWN_EVENT");
    message.setMap(KEY_SHUT_EVENT, decimal(values[0].value.number));
    // The shutdown itself also ends the countdown, so the pushes stop whatever value the event
    // carries.
    c->self->countdownEnded(message);
    c->reply = "RES_NOTIFY_SHUTDOWN_EVENT{0}";
    return 0;
}

int TrayIconController::cmdNotifyScheduleWarning(message_header *, parameter *values, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING");
    message.setMap(KEY_WARN_COUNT, decimal(values[0].value.number));
    // A warning changes neither the countdown nor the timer; it is only passed on, and the bus
    // reply does not depend on whether the daemon got it.
    c->self->server->sendClient(message);
    c->reply = "RES_NOTIFY_SCHEDULE_SHUTDOWN_WARNING{0}";
    return 0;
}

int TrayIconController::cmdNotifyUpsRemainInfo(message_header *, parameter *, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    c->self->pushRemainInfo();
    // Success is answered even when the push was dropped or the UPS could not be asked.
    c->reply = STR_RESPONCE_SUCCESS;
    return 0;
}

int TrayIconController::cmdDistributeEvent(message_header *, parameter *values, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "DISTRIBUTE_EVENT");
    message.setMap(KEY_EVENT_ID, decimal(values[0].value.number));
    // The event text goes to the daemon exactly as parsed.
    message.setMap(KEY_EVENT_LOG, values[1].value.text);
    c->self->server->sendClient(message);
    c->reply = STR_RESPONCE_SUCCESS;
    return 0;
}

int TrayIconController::cmdNotifyUpsStatus(message_header *, parameter *values, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "NOTIFY_UPS_STATUS_FOR_TRAYICON");
    message.setMap(KEY_UPS_STAT, decimal(values[0].value.number));
    c->self->server->sendClient(message);
    c->reply = STR_RESPONCE_SUCCESS;
    return 0;
}

int TrayIconController::cmdRequestShutdownOs(message_header *, parameter *values, void *context)
{
    auto *c = static_cast<BusContext *>(context);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "REQUEST_SHUTDOWN_OS_FOR_TRAYICON");
    message.setMap(KEY_SHUT_PARAM, decimal(values[0].value.number));
    std::string answer;
    // The one notice whose bus reply comes from the daemon: its answer is handed back unchanged,
    // and {-2} stands for a failed send.
    if (c->self->server->sendClient(message, &answer) != 0)
        c->reply = "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{-2}";
    else
        c->reply = answer;
    return 0;
}

// Tells the daemon first and starts the timer only if nothing changed meanwhile. With the counter
// at 4, this start makes it 5; a cancel during the send makes it 6, and the timer stays off. The
// counter is needed besides the flag: a cancel followed by a new start sets the flag again, but
// then the newer call starts the timer.
void TrayIconController::countdownStarted(const TrayIconData &message)
{
    pushing = true;
    const unsigned long long change = ++countdownChanges;
    server->sendClient(message);
    // A cancel that came in while the daemon was answering has the last word.
    if (change == countdownChanges && pushing)
        startTimer();
}

void TrayIconController::countdownEnded(const TrayIconData &message)
{
    // The flag and the counter change before anything is sent, so a start or push still waiting
    // for its answer sees the end when it resumes. The timer is stopped ahead of the send, as the
    // daemon may take a while to answer.
    pushing = false;
    ++countdownChanges;
    stopTimer();
    server->sendClient(message);
}

void TrayIconController::pushRemainInfo()
{
    // A push that fell due before the countdown ended arrives late: drop it,
    // or it would start the timer again.
    if (!pushing)
        return;
    // Remembered before the two calls below, during which the countdown may end or begin anew.
    const unsigned long long change = countdownChanges;
    std::string battery;
    std::string remaining;
    // The result is not used: if the reply cannot be parsed, both texts stay empty and are sent
    // so, and the pushes go on.
    getUpsInfo(&battery, &remaining);
    TrayIconData message;
    message.setMap(KEY_COMMAND, "NOTIFY_UPS_REMAIN_INFO");
    message.setMap(KEY_UPS_BATTERY, battery);
    message.setMap(KEY_UPS_REMTIME, remaining);
    server->sendClient(message);
    // A fired action is stopped, so each push has to start it again. The period therefore runs
    // from the end of one push, not from its beginning.
    if (pushing && change == countdownChanges)
        startTimer();
}

// --- daemon requests ----------------------------------------------------------

int TrayIconController::cmdGetUpsInfo(message_header *, parameter *, void *context)
{
    auto *c = static_cast<TrayContext *>(context);
    const std::string reply = c->self->call(ADDR_KEY_UPS_CTRL, "GET_UPS_INFO_FOR_TRAYICON()");
    std::vector<char> text, area;
    parameter v[4];
    // The reply is refused both when it does not fit and when the UPS side reports -1. A failure
    // has only the command key, set to FAILED, so the daemon must check that before reading
    // values.
    if (!parseReply(reply, "RES_GET_UPS_INFO_FOR_TRAYICON{%n}{%n,%n}", v, &text, &area) ||
        v[0].value.number == -1) {
        c->reply.setMap(KEY_COMMAND, kFailed);
        return -1;
    }
    c->reply.setMap(KEY_COMMAND, "RES_GET_UPS_INFO_FOR_TRAYICON");
    c->reply.setMap(KEY_RESULT, decimal(v[0].value.number));
    c->reply.setMap(KEY_UPS_BATTERY, decimal(v[1].value.number));
    c->reply.setMap(KEY_UPS_REMTIME, decimal(v[2].value.number));
    return 0;
}

int TrayIconController::cmdGetUpsEvent(message_header *, parameter *, void *context)
{
    auto *c = static_cast<TrayContext *>(context);
    const std::string reply = c->self->call(ADDR_KEY_UPS_CTRL, "GET_UPS_EVENT()");
    std::vector<char> text, area;
    parameter v[3];
    char *rest = nullptr;
    // Only the two numbers are required; the rest is kept for the event text, which is parsed
    // separately.
    if (!parseReply(reply, "RES_GET_UPS_EVENT{%n}{%n}", v, &text, &area, &rest)) {
        c->reply.setMap(KEY_COMMAND, kFailed);
        return -1;
    }
    const long long result = v[0].value.number;
    const long long state = v[1].value.number;
    std::string eventText;
    // Sized from what is left of the reply, with a little room so that an empty rest still gives a
    // usable buffer.
    std::vector<char> textArea(std::strlen(rest) + 2);
    char *a = textArea.data();
    parameter s[2];
    // A missing or unreadable text is no failure: the event goes out with an empty one.
    if (Parse(&rest, "{%s}", s, &a) == 0)
        eventText = s[0].value.text;
    c->reply.setMap(KEY_COMMAND, "RES_GET_UPS_EVENT");
    c->reply.setMap(KEY_RESULT, decimal(result));
    c->reply.setMap(KEY_UPS_STAT, decimal(state));
    c->reply.setMap(KEY_UPS_EVENT, eventText);
    return 0;
}

int TrayIconController::cmdSetShutdownCountStatus(message_header *, parameter *values,
                                                  void *context)
{
    auto *c = static_cast<TrayContext *>(context);
    // The daemon's number is passed on as it came; whether it is accepted shows in the result that
    // comes back.
    const std::string reply =
        c->self->call(ADDR_KEY_SHUTDOWN_CTRL,
                      "SET_SHUTDOWN_COUNT_STATUS(" + decimal(values[0].value.number) + ")");
    std::vector<char> text, area;
    parameter v[2];
    if (!parseReply(reply, "RES_SET_SHUTDOWN_COUNT_STATUS{%n}", v, &text, &area)) {
        c->reply.setMap(KEY_COMMAND, kFailed);
        return -1;
    }
    c->reply.setMap(KEY_COMMAND, "RES_SET_SHUTDOWN_COUNT_STATUS");
    c->reply.setMap(KEY_RESULT, decimal(v[0].value.number));
    return 0;
}

int TrayIconController::cmdGetShutdownCountStatus(message_header *, parameter *, void *context)
{
    auto *c = static_cast<TrayContext *>(context);
    const std::string reply = c->self->call(ADDR_KEY_SHUTDOWN_CTRL, "GET_SHUTDOWN_COUNT_STATUS()");
    std::vector<char> text, area;
    parameter v[5];
    // The first group is the result and the second holds the three countdown values. They are
    // copied whatever the result is, so the daemon has to look at it.
    if (!parseReply(reply, "RES_GET_SHUTDOWN_COUNT_STATUS{%n}{%n,%n,%n}", v, &text, &area)) {
        c->reply.setMap(KEY_COMMAND, kFailed);
        return -1;
    }
    c->reply.setMap(KEY_COMMAND, "RES_GET_SHUTDOWN_COUNT_STATUS");
    c->reply.setMap(KEY_RESULT, decimal(v[0].value.number));
    c->reply.setMap(KEY_SHUT_PRE_EVENT, decimal(v[1].value.number));
    c->reply.setMap(KEY_SHUT_PRE_COUNT, decimal(v[2].value.number));
    c->reply.setMap(KEY_SHUT_COUNT, decimal(v[3].value.number));
    return 0;
}

// Asks the same question as cmdGetUpsInfo, but for a push. Returns the result from the reply, or
// -1 with both strings untouched when the reply does not fit. A -1 sent by the UPS side still
// fills them.
int TrayIconController::getUpsInfo(std::string *battery, std::string *remaining)
{
    const std::string reply = call(ADDR_KEY_UPS_CTRL, "GET_UPS_INFO_FOR_TRAYICON()");
    std::vector<char> text, area;
    parameter v[4];
    if (!parseReply(reply, "RES_GET_UPS_INFO_FOR_TRAYICON{%n}{%n,%n}", v, &text, &area))
        return -1;
    *battery = decimal(v[1].value.number);
    *remaining = decimal(v[2].value.number);
    return int(v[0].value.number);
}

// --- timer action -------------------------------------------------------------

void TrayIconController::createTimer()
{
    // Names this controller as the receiver, so the timer's command comes back through receive.
    // The last two texts are the command and its arguments; with no arguments the timer sends just
    // the handle.
    const std::string reply =
        call(ADDR_KEY_TIMER_CTRL, "CREATE_TIMER_ACTION(" + ADDR_KEY_TRAY_ICON_CTRL + "," +
                                      std::to_string(REMAIN_INFO_PERIOD_MS) +
                                      ",\"NOTIFY_UPS_REMAIN_INFO\",\"\")");
    // The reply must be digits only: "42" builds 4, then 4 * 10 + 2 = 42. An empty reply, FAILED
    // or any other text gives 0, the same value the timer service answers when it could not create
    // an action.
    unsigned long long handle = 0;
    bool digits = !reply.empty();
    for (char ch : reply) {
        if (ch < '0' || ch > '9') {
            digits = false;
            break;
        }
        handle = handle * 10 + static_cast<unsigned long long>(ch - '0');
    }
    timerHandle = digits ? handle : 0;
}

// With handle 42 and START_TIMER_ACTION this gives START_TIMER_ACTION(42).
std::string TrayIconController::timerCommand(const char *name)
{
    return std::string(name) + "(" + std::to_string(timerHandle) + ")";
}

void TrayIconController::startTimer()
{
    // Without a timer the countdown notices still reach the daemon; only the repeated pushes are
    // missing. Starting an action that already runs is refused by the timer service and leaves its
    // count alone.
    if (timerHandle != 0)
        call(ADDR_KEY_TIMER_CTRL, timerCommand("START_TIMER_ACTION"));
}

void TrayIconController::stopTimer()
{
    // The answer is ignored, as the service also reports failure when the action has already fired
    // and so stands stopped.
    if (timerHandle != 0)
        call(ADDR_KEY_TIMER_CTRL, timerCommand("STOP_TIMER_ACTION"));
}

void TrayIconController::deleteTimer()
{
    if (timerHandle == 0)
        return;
    call(ADDR_KEY_TIMER_CTRL, timerCommand("DELETE_TIMER_ACTION"));
    // Clearing the handle turns later start, stop and delete calls into no-ops.
    timerHandle = 0;
}
