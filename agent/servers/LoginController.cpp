/*
 * Keeps the single console logon of the agent and decides what that logon may do. Each command
 * reaches receive as text, is dispatched through the table of the current state (logon, logout or
 * shutdown), and its handler leaves the answer in m_reply. A password check or a forwarded
 * transfer may finish later; its answer then goes to the console through a DeferredReply
 * completion, and receive returns an empty reply meanwhile. finishLogin begins a logon by setting
 * m_logonUserId and creating the timer; endLogon undoes both. Power notices come from another
 * thread and are queued to the main thread before they touch this state.
 */
#include "LoginController.h"

#include "AddressBuilder.h"
#include "BusCaller.h"
#include "Communication.h"
#include "ConnectionSource.h"
#include "ConsoleRights.h"
#include "ConsoleTransfer.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "LogindPowerEventSource.h"
#include "LogonTimeout.h"
#include "MessageGrammar.h"
#include "PMEventDetector.h"
#include "SharedConstants.h"
#include "TransferRoutes.h"
#include "UIServerLog.h"

#include <QDebug>
#include <QSemaphore>

#include <set>

namespace {

// A forwarded command's answer that comes after the transfer has returned,
// handed on to the console's completion once that is known.
class TransferAnswer
{
public:
    // Passes the text on at once when the completion is known, otherwise keeps it for forwardTo.
    // The two calls may come in either order and the console still gets its answer.
    void answer(const std::string &text)
    {
        if (m_completion) {
            m_completion(text);
            return;
        }
        m_early = true;
        m_text = text;
    }
    // Delivers an answer that came early. Without this step a component that answers before the
    // transfer has returned would leave the console waiting.
    void forwardTo(DeferredReply::Completion completion)
    {
        m_completion = std::move(completion);
        if (m_early && m_completion)
            m_completion(m_text);
    }

private:
    DeferredReply::Completion m_completion;
    // Kept apart from the text, because an empty answer that came early must still be handed on.
    bool m_early = false;
    std::string m_text;
};

// The cast holds only because receive passes its own this pointer to Dispatch as the context; any
// other caller of the static handlers must pass a LoginController too.
LoginController *self(void *context)
{
    return static_cast<LoginController *>(context);
}

// A null text pointer gives an empty string, since building a std::string from null is undefined.
std::string textOf(const parameter &value)
{
    return value.value.text ? std::string(value.value.text) : std::string();
}

// A user id from outside, fit for one log line: control characters,
// quotes and backslashes escaped.
std::string loggable(const std::string &userId)
{
    // Relies on encode putting one quote at each end, which the next line cuts off: ab is encoded
    // to four characters, and the two from index 1 are returned.
    const std::string quoted = EscapeSequence::encode(userId);
    return quoted.substr(1, quoted.size() - 2);
}

// A missing key and an empty value look the same to the caller; levelOf, for one, turns both into
// -1.
std::string valueOf(const UserAccessSetting::Record &record, const std::string &key)
{
    const auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

// Returns -1 for anything but one to nine decimal digits. Nine digits reach 999999999 at most,
// which fits an int, so stoi cannot throw; a sign, a blank or a tenth digit is refused before it.
int levelOf(const UserAccessSetting::Record &record)
{
    const std::string text = valueOf(record, KEY_ACCESS_AUTHORITY);
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

// The rights list to store: the console's 21 entries without the "NO"
// placeholders of rights not granted.
std::string storedRights(const std::string &rights)
{
    std::string stored;
    // Drops only once a piece is kept, so placeholders at the front leave no leading comma: A
    // after a "NO", then another "NO" and B, is stored as "A,B".
    bool first = true;
    for (const std::string &piece : ConsoleRights::splitRights(rights)) {
        if (piece == "NO")
            continue;
        if (!first)
            stored += ",";
        stored += piece;
        first = false;
    }
    return stored;
}

// Used in both directions: the longest rights list accepted from a console, and the exact number
// of rights entries in the single account reply.
constexpr int kRecordRights = 21;
// The console's login and account screens take up to 16 printable characters.
constexpr size_t kMaxUserIdLength = 16;

// Why a user id or rights list from a console is refused; empty when the
// account screen could have sent it. An id with a blank at either end would
// be stored trimmed, and the name typed at creation would never log on.
std::string refusedAccountField(const std::string &userId, const std::string &rights)
{
    if (userId.empty() || userId.size() > kMaxUserIdLength)
        return "user id length";
    for (const char c : userId) {
        // Bytes above 0x7f are caught whether char is signed or not: as signed values they are
        // negative and fail the first test, as unsigned ones they fail the second.
        if (c < 0x20 || c > 0x7e)
            return "user id character";
    }
    if (userId.front() == ' ' || userId.back() == ' ')
        return "blank at the end of the user id";
    // The names accepted are those the screens themselves ask for, so a right added to a screen is
    // accepted here without a second list to maintain. Screens with an empty right name need none
    // and are left out.
    std::set<std::string> known;
    for (const ConsoleRights::Screen &screen : ConsoleRights::screens()) {
        if (*screen.right != '\0')
            known.insert(screen.right);
    }
    const std::vector<std::string> pieces = ConsoleRights::splitRights(rights);
    if (pieces.size() > size_t(kRecordRights))
        return "number of rights";
    std::set<std::string> seen;
    for (const std::string &piece : pieces) {
        // Placeholders and empty entries may repeat, real rights may not: A, "NO", "NO" passes,
        // while A, A is refused because the second insert reports that the name is already there.
        if (piece == "NO" || piece.empty())
            continue;
        if (known.count(piece) == 0 || !seen.insert(piece).second)
            return "right name";
    }
    return std::string();
}
constexpr long long kMinutesToMs = 60000;
const std::string LOGIN_SUCCESS_PREFIX = "RES_LOGIN_AGENT{0}";

} // namespace

LoginController::LoginController(Communication *bus)
    : LoginController(bus, LogindPowerEventSource::create())
{
}

LoginController::LoginController(Communication *bus, std::unique_ptr<PMEventSource> powerSource,
                                 int passwordIterations)
    : m_stateLogon(&m_machine), m_stateLogout(&m_machine), m_stateShutdown(&m_machine), m_bus(bus),
      m_userAccess(passwordIterations),
      m_detector(std::make_unique<PMEventDetector>(std::move(powerSource))),
      m_accessLogStore(std::make_unique<FileWorkThread>(QStringLiteral("account log")))
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_LOGIN_CTRL);
    m_address = builder.createAddress();
    // A null bus is accepted. The controller then registers nowhere, and the places below that
    // call the bus test for it before they do.
    if (m_bus)
        m_bus->connect(m_address, this);
    init();
}

LoginController::~LoginController()
{
    // Leaves the bus first, so commands stop being routed here before the detector and the timer
    // they depend on are taken down.
    if (m_bus)
        m_bus->disconnect(m_address, this);
    m_detector->Deactivate();
    m_timeout.reset();
}

void LoginController::init()
{
    // In this wiring shutdown is entered from logon only and left to logout only, so a logon after
    // a shutdown notice has to pass through logout first.
    m_stateLogon.addTransition(LOGON_EVENT_LOGOUT, &m_stateLogout);
    m_stateLogon.addTransition(LOGON_EVENT_SHUTDOWN, &m_stateShutdown);
    m_stateLogout.addTransition(LOGON_EVENT_LOGON, &m_stateLogon);
    m_stateShutdown.addTransition(LOGON_EVENT_LOGOUT, &m_stateLogout);
    m_machine.setInitState(&m_stateLogout);

    // Has to exist before the detector is activated, because a power notice ends in
    // logoutOnMainThread, which uses m_timeout without a null test.
    m_timeout = std::make_unique<LogonTimeout>(m_bus, LogonTimeout::DEFAULT_TIMEOUT_MS);

    m_detector->RegisterObserver(this);
    m_detector->Activate();

    // Maps a command to its reply prefix and the record keys for its fields. replyPrefix takes
    // only the prefix, while execGetFuncMulti also writes out the keys. It must therefore not be
    // run for GET_USER_PERMISSION_INFO, whose keys include the stored password.
    m_getCmdMap = {
        {"GET_USER_PERMISSION_LIST",
         {{"RES_GET_USER_PERMISSION_LIST{0}",
           {KEY_LIST_ID, KEY_USER_ID, KEY_ACCESS_AUTHORITY, KEY_MODIFIBLE_DATA}}}},
        {"GET_USER_PERMISSION_UI_INFO",
         {{"RES_GET_USER_PERMISSION_UI_INFO{0}",
           {KEY_ACCESS_AUTHORITY, KEY_CUSTOM_AUTHORITY_LIST}}}},
        {"DELETE_USER_PERMISSION_INFO", {{"RES_DELETE_USER_PERMISSION_INFO{0}", {}}}},
        {"GET_USER_PERMISSION_INFO",
         {{"RES_GET_USER_PERMISSION_INFO{0}",
           {KEY_USER_ID, KEY_PASSWORD, KEY_MODIFIBLE_DATA, KEY_ACCESS_AUTHORITY,
            KEY_CUSTOM_AUTHORITY_LIST}}}},
        {"SET_USER_PERMISSION_INFO", {{"RES_SET_USER_PERMISSION_INFO{0}", {}}}},
    };

    m_userAccess.initUserAccessSetting();
}

ILogonCompState *LoginController::currentState() const
{
    return m_machine.getCurrentState();
}

std::string LoginController::currentStateName() const
{
    ILogonCompState *state = currentState();
    return state ? state->getStateName() : std::string();
}

int LoginController::timeoutCount() const
{
    return m_timeout->timeoutCount();
}

// A value of -1 means that no timer action exists; execNotifyTimer and logoutOnMainThread rely on
// that meaning.
int LoginController::timerHandle() const
{
    return m_timeout->handle();
}

// Empty for a command the map does not hold, so a misspelt name yields a reply without prefix
// rather than an error. Each command has a single entry, hence begin().
std::string LoginController::replyPrefix(const std::string &command) const
{
    const auto found = m_getCmdMap.find(command);
    return found == m_getCmdMap.end() || found->second.empty() ? std::string()
                                                               : found->second.begin()->first;
}

// May be entered again while a transfer is under way, when a console addresses this very
// component. The member m_text is therefore saved and restored around the dispatch, and handlers
// that call the bus set m_reply only after the call.
CommunicationData LoginController::receive(CommunicationData message)
{
    // Cleared first, so a handler that sets no reply, such as execNotifyTimer, answers with
    // nothing instead of the previous command's reply.
    m_reply = CommunicationData(std::string());
    UIServerLog::instance()->message(
        "virtual CommunicationData LoginController::receive(CommunicationData)",
        QString::fromStdString(message.getMessage()));

    // A transfer to this component comes back in here: keep the outer text.
    const std::string outerText = m_text;
    m_text = message.getMessage();
    ILogonCompState *state = currentState();
    // Taken whatever the state; a console's texts are all transfers.
    static dispatch_table_elem always[] = {
        {"DROP_LOGON_CHECKS(%s)", &LoginController::cmdDropLogonChecks},
        {nullptr, nullptr},
    };
    // The opening bracket is part of the test, so a longer command name that merely begins the
    // same way still goes to the state's table.
    const bool own = m_text.rfind("DROP_LOGON_CHECKS(", 0) == 0;
    const int result = own     ? Dispatch(always, nullptr, m_text, this)
                       : state ? Dispatch(state->getDispatchTable(), nullptr, m_text, this)
                               : -1;
    m_text = outerText;

    // A failed command is answered with the state's own reply in logout and shutdown, replacing
    // whatever the handler left. In the logon state the handler's reply stands, which
    // execExecAlredayLoginAuth depends on. The state is read again because the handler may have
    // changed it.
    if (result != 0) {
        ILogonCompState *now = currentState();
        if (now == &m_stateLogout)
            m_reply = CommunicationData(RESPONSE_STATE_LOGOUT);
        else if (now == &m_stateShutdown)
            m_reply = CommunicationData(RESPONSE_STATE_SHUTDOWN);
    }
    return m_reply;
}

// --- login, logout, keep-alive ----------------------------------------------

int LoginController::cmdExecLoginAuth(message_header *, parameter *values, void *context)
{
    return self(context)->execExecLoginAuth(textOf(values[1]));
}

void LoginController::readLogin(const std::string &innerCommand, std::string *userId,
                                std::string *password)
{
    // Parse moves through a writable, terminated buffer, so it works on a copy of the command. The
    // parsed texts are copied to the outputs before these local buffers go away.
    std::vector<char> text(innerCommand.begin(), innerCommand.end());
    text.push_back('\0');
    std::vector<char> area(text.size() + 4);
    char *cursor = text.data();
    char *areaCursor = area.data();
    parameter args[3];
    // When the text does not parse, the outputs keep what the caller put there. Both callers pass
    // empty strings, so a malformed login goes on as one for an empty user id.
    if (Parse(&cursor, CMD_EXEC_LOGIN_AUTHENTICATION.c_str(), args, &areaCursor) == 0) {
        *userId = args[0].value.text;
        *password = args[1].value.text;
    }
}

int LoginController::accountSlot(const std::string &userId)
{
    // What is in memory may be the built-in defaults: an accounts file that
    // exists but does not load lets nobody in.
    const bool loadable = m_userAccess.isUserAccessSettingFileLoadable();
    // One look at the file for all slots, not one for each.
    for (const int i : loadable ? m_userAccess.readAccountSlots() : std::vector<int>()) {
        // The comparison is exact, letter case included, and the first slot with the name wins.
        if (valueOf(m_userAccess.getUserAccessSettingData(i), KEY_USER_ID) == userId)
            return i;
    }
    return -1;
}

std::string LoginController::storedPasswordOf(int slot) const
{
    // An unknown name is checked against a value from m_userAccess instead, so it takes the same
    // path as a real account and is not given away by a missing check. A match there grants
    // nothing: finishLogin gets an empty checked value for such a name, and the already logged on
    // path tests known.
    return slot >= 0 ? valueOf(m_userAccess.getUserAccessSettingData(slot), KEY_PASSWORD)
                     : m_userAccess.standInPassword();
}

void LoginController::checkPassword(const std::string &stored, const std::string &digest,
                                    std::function<std::string(bool matches)> answer)
{
    // Without a deferred reply the check runs right here, so the caller waits for the whole key
    // derivation and the answer goes out through m_reply.
    if (!DeferredReply::available()) {
        m_reply = CommunicationData(answer(storedPasswordMatches(stored, digest)));
        return;
    }
    // A console's logon: the key derivation runs on the check thread, and
    // the console is answered when it is done.
    const std::string owner = DeferredReply::owner();
    const QString source = ConnectionSource::ofConnectionKey(QString::fromStdString(owner));
    DeferredReply::Completion completion = DeferredReply::take();
    // Expires together with the controller. The check may report after that, and the callback must
    // then return before it uses any member.
    const std::weak_ptr<bool> alive = m_alive;
    m_checker->check(source, owner, stored, digest,
                     [this, alive, source, answer = std::move(answer),
                      completion = std::move(completion)](PasswordChecker::Result result) {
                         if (alive.expired())
                             return;
                         // A check refused for the queue's length counts as
                         // a wrong password.
                         const std::string reply =
                             answer(result == PasswordChecker::Result::Matched);
                         // A matching password is not yet a logon: finishLogin may still refuse it
                         // because of the state or a changed account. The checker is therefore
                         // told of a logon only when the reply itself is the success reply.
                         if (reply.rfind(LOGIN_SUCCESS_PREFIX, 0) == 0)
                             m_checker->loggedOn(source);
                         completion(reply);
                     });
    // Not the console's answer, which the completion delivers later; this only keeps receive from
    // returning anything in its place.
    m_reply = CommunicationData(std::string());
}

int LoginController::execExecLoginAuth(const std::string &innerCommand)
{
    std::string userId;
    std::string password;
    readLogin(innerCommand, &userId, &password);
    qInfo("LoginController : Login Request from user='%s'", loggable(userId).c_str());

    const int slot = accountSlot(userId);
    const std::string stored = storedPasswordOf(slot);
    // An unknown user is marked by an empty checked value, not by the slot number, because slots
    // may be changed or emptied before finishLogin runs.
    checkPassword(stored, password,
                  [this, userId, password, stored, known = slot >= 0](bool matches) {
                      return finishLogin(userId, password, known ? stored : std::string(), matches);
                  });
    // Zero even when the logon is refused. A nonzero result in the logout state would make receive
    // replace the reply with RESPONSE_STATE_LOGOUT.
    return 0;
}

std::string LoginController::finishLogin(const std::string &userId, const std::string &digest,
                                         const std::string &checked, bool matches)
{
    // While the password was checked, another console may have logged on
    // or the shutdown sequence begun.
    ILogonCompState *state = currentState();
    // The state is judged before the account, so of two consoles whose checks overlap the first to
    // finish gets the logon and the second is told that another is logged on.
    if (state == &m_stateLogon)
        return matches ? RESPONSE_ALREADY_LOGON : REPLY_ALREADY_LOGON_MISMATCH;
    if (state != &m_stateLogout)
        return RESPONSE_STATE_SHUTDOWN;
    // The slot is looked up again instead of being carried over from before the check. If the
    // account was deleted meanwhile this gives -1, and the RESPONSE_LOGON_FAIL set below is what
    // the console gets.
    const int slot = checked.empty() ? -1 : accountSlot(userId);
    std::string reply = RESPONSE_LOGON_FAIL;
    LOGON_COMPONENT_ERROR result = LOGON_USER_ID_MISMATCH;
    if (slot >= 0) {
        const UserAccessSetting::Record account = m_userAccess.getUserAccessSettingData(slot);
        // A password changed meanwhile is not the one that was checked.
        const bool stillMatches = matches && valueOf(account, KEY_PASSWORD) == checked;
        // Everything that makes up the logon below depends on this result; on any other than
        // LOGON_SUCCESS neither the user id nor the timer is set.
        result = state->logon(userId, valueOf(account, KEY_USER_ID), stillMatches, reply);
    }
    if (result != LOGON_SUCCESS) {
        qInfo("LoginController : Login Failed. user='%s'", loggable(userId).c_str());
        return reply;
    }
    qInfo("LoginController : Login Success. user='%s'", loggable(userId).c_str());
    m_userAccess.retryDefaultsSave();
    // An older bare digest is stored in its salted form now.
    if (isBareDigest(valueOf(m_userAccess.getUserAccessSettingData(slot), KEY_PASSWORD)))
        m_userAccess.verifyPassword(slot, digest);
    // Taken from the record, since logonAccount later finds the session's account by comparing
    // this name exactly. While it is empty, no command passes as coming from a logged on account.
    m_logonUserId = valueOf(m_userAccess.getUserAccessSettingData(slot), KEY_USER_ID);
    m_timeout->createTimer();
    return reply;
}

int LoginController::cmdExecAlredayLoginAuth(message_header *, parameter *values, void *context)
{
    return self(context)->execExecAlredayLoginAuth(textOf(values[1]));
}

int LoginController::execExecAlredayLoginAuth(const std::string &innerCommand)
{
    qWarning("LoginController : execExecAlredayLoginAuth - Already Login.");
    // The console hears that another is logged on either way; the UI server
    // learns whether the password was the account's, since a peer that
    // presents wrong ones is guessing whatever it is answered.
    std::string userId;
    std::string password;
    readLogin(innerCommand, &userId, &password);
    const int slot = accountSlot(userId);
    checkPassword(storedPasswordOf(slot), password, [known = slot >= 0](bool matches) {
        return known && matches ? RESPONSE_ALREADY_LOGON : REPLY_ALREADY_LOGON_MISMATCH;
    });
    // Nonzero, yet the reply set above survives: this runs with a logon in place, and receive
    // overwrites replies only in logout and shutdown.
    return -1;
}

int LoginController::cmdDropLogonChecks(message_header *, parameter *values, void *context)
{
    // Only the UI server's controller may drop checks. A console that sends this as a transfer
    // arrives under this component's own address and is turned away.
    if (BusCaller::current() != ADDR_KEY_UISERVER_CTRL)
        return -1;
    return self(context)->execDropLogonChecks(textOf(values[0]));
}

int LoginController::execDropLogonChecks(const std::string &connection)
{
    // Drops the checks that checkPassword queued under this owner. The count is returned to the
    // sender, so two dropped checks answer RES_DROP_LOGON_CHECKS{2}.
    const int dropped = m_checker->dropOwner(connection);
    m_reply = CommunicationData("RES_DROP_LOGON_CHECKS{" + std::to_string(dropped) + "}");
    return 0;
}

int LoginController::cmdExecLogout(message_header *, parameter *, void *context)
{
    return self(context)->execExecLogout();
}

void LoginController::endLogon()
{
    // The timer and the user id go first, so the logon has already ended here when the commands
    // below reach other components over the bus.
    m_timeout->deleteTimer();
    m_logonUserId.clear();
    // What the console left open would otherwise stay for the agent's life.
    for (const auto &end : m_searches.takeEndCommands()) {
        // Each pair holds a destination and the command that closes a search there. Replies and
        // failures are ignored, so one component that does not answer properly does not keep the
        // others from being told.
        CommunicationData reply(std::string{});
        if (m_bus)
            m_bus->call(m_address, Address(end.first), CommunicationData(end.second), &reply);
    }
}

// Cleans up whatever the state answers, unlike execNotifyTimer, which leaves the logon as it is
// when the state refuses the logout.
int LoginController::execExecLogout()
{
    const int result = currentState()->logout();
    endLogon();
    m_reply = CommunicationData(std::string());
    return result;
}

int LoginController::cmdKeepAlive(message_header *, parameter *, void *context)
{
    return self(context)->execKeepAlive();
}

int LoginController::execKeepAlive()
{
    // Stopping before starting makes the wait begin anew, so a console that keeps sending this
    // stays logged on.
    m_timeout->stopTimer();
    m_timeout->startTimer();
    m_reply = CommunicationData(std::string("RES_KEEP_ALIVE{0}"));
    return 0;
}

// --- transfers ----------------------------------------------------------------

int LoginController::cmdExecCmdTransfer(message_header *, parameter *values, void *context)
{
    return self(context)->execExecCmdTransfer(textOf(values[0]), textOf(values[1]));
}

// Reads the account slots anew on each call instead of keeping a copy from the logon. A change of
// level or rights applies to the running session from its next command, and a deleted account
// gives false at once.
bool LoginController::logonAccount(UserAccessSetting::Record *record)
{
    if (m_logonUserId.empty())
        return false;
    for (const int slot : m_userAccess.readAccountSlots()) {
        const UserAccessSetting::Record account = m_userAccess.getUserAccessSettingData(slot);
        if (valueOf(account, KEY_USER_ID) == m_logonUserId) {
            *record = account;
            return true;
        }
    }
    return false;
}

bool LoginController::transferAllowed(const std::string &command)
{
    UserAccessSetting::Record account;
    if (!logonAccount(&account))
        return false;
    return ConsoleRights::allows(
        levelOf(account), ConsoleRights::splitRights(valueOf(account, KEY_CUSTOM_AUTHORITY_LIST)),
        command);
}

int LoginController::execExecCmdTransfer(const std::string &destination,
                                         const std::string &innerCommand)
{
    // The row that matched may be a prefix of the name: read the whole text
    // again. Only the component that serves the named command gets it, only
    // that very command, and only when the account may use it.
    ConsoleTransfer transfer;
    // The dispatched arguments must agree with a fresh reading of the full text. A row that
    // matched only part of the text would otherwise pass on something other than what the rights
    // are checked against.
    if (!readConsoleTransfer(m_text, &transfer) || transfer.destination != destination ||
        transfer.innerCommand != innerCommand || !transferMayBeForwarded(transfer)) {
        qWarning("LoginController : transfer refused: %s is not served as sent",
                 loggable(transfer.name).c_str());
        // Since receive cleared m_reply and does not replace it in the logon state, a refused
        // transfer is answered there with an empty text.
        return -1;
    }
    if (!transferAllowed(transfer.name)) {
        qWarning("LoginController : transfer refused: the account may not use %s",
                 transfer.name.c_str());
        return -1;
    }

    const std::string name = transfer.name;
    CommunicationData reply(std::string{});
    // Starts as a failure, so without a bus the transfer ends in -1 like a failed call.
    int called = Connector::BUS_ERROR;
    if (m_bus && DeferredReply::available()) {
        // The component may answer the console later (a log search runs on
        // the log's own thread): the search it began is noted from that
        // answer, which then goes on to the console.
        auto forward = std::make_shared<TransferAnswer>();
        // The component may answer after the controller is gone. The search is then no longer
        // noted, but the answer still goes on through forward, which the callback shares.
        const std::weak_ptr<bool> alive = m_alive;
        bool later = false;
        {
            DeferredReply::Scope scope(
                [this, alive, forward, destination, name, innerCommand](const std::string &answer) {
                    if (!alive.expired())
                        m_searches.note(destination, name, innerCommand, answer);
                    forward->answer(answer);
                },
                DeferredReply::owner());
            called = m_bus->call(m_address, Address(destination), CommunicationData(innerCommand),
                                 &reply);
            // Has to be asked while the scope still exists; it tells whether the component took
            // the offered reply or answered within the call.
            later = scope.taken();
        }
        if (later) {
            // The console's own completion is taken only now, since a component that answers at
            // once needs none and goes through m_reply. An answer that arrived before this point
            // waits in forward.
            forward->forwardTo(DeferredReply::take());
            return 0;
        }
    } else if (m_bus) {
        called =
            m_bus->call(m_address, Address(destination), CommunicationData(innerCommand), &reply);
    }
    // Set after the call, because a transfer to this component runs receive again, which clears
    // and fills m_reply itself.
    m_reply = reply;
    // Covers answers given within the call; later ones are noted in the callback above. What is
    // noted here is what endLogon closes when the session ends.
    if (called == 0)
        m_searches.note(destination, name, innerCommand, reply.getMessage());
    return called == 0 ? 0 : -1;
}

// --- notifications ------------------------------------------------------------

bool LoginController::fromTransfer() const
{
    // Transfers are sent with this component's address as the caller, so a message that arrives
    // under that address was typed in by a console and is not a genuine notice. The notice
    // handlers that test this refuse it with -1.
    return BusCaller::current() == m_address.toString();
}

int LoginController::cmdNotifyTimer(message_header *, parameter *values, void *context)
{
    if (self(context)->fromTransfer())
        return -1;
    return self(context)->execNotifyTimer(values[0].value.number);
}

// With action 8 running, a notice of action 7 is ignored and answered with 0. When no action
// exists, every notice is ignored, even one that carries -1.
int LoginController::execNotifyTimer(long long handle)
{
    // Only the action of this logon ends it: a late notice of an action
    // deleted earlier must not log out a newer logon.
    if (m_timeout->handle() == -1 || handle != m_timeout->handle()) {
        qInfo("LoginController : execNotifyTimer - notice of an old timer action ignored.");
        return 0;
    }
    qInfo("LoginController : execNotifyTimer - login Timeout. --> LOGOUT");
    const int result = currentState()->logout();
    // If the state refuses the logout, the user id and the timer stay, so the record of the logon
    // still agrees with the state.
    if (result != 0)
        return result;
    endLogon();
    return 0;
}

int LoginController::cmdNotifyShutdown(message_header *, parameter *values, void *context)
{
    if (self(context)->fromTransfer())
        return -1;
    return self(context)->execNotifyShutdown(values[0].value.number);
}

int LoginController::execNotifyShutdown(long long phase)
{
    int result = 0;
    // Phase 0 only changes the state and keeps the user id and the timer. Any other phase logs out
    // and ends the logon, whatever the state returns.
    if (phase == 0) {
        result = currentState()->shutdown();
    } else {
        result = currentState()->logout();
        endLogon();
    }
    m_reply = CommunicationData(std::string("NOTIFY_SHUTDOWN{0}"));
    return result;
}

int LoginController::cmdNotifySetTimeoutValue(message_header *, parameter *values, void *context)
{
    if (self(context)->fromTransfer())
        return -1;
    return self(context)->execNotifySetTimeoutValue(values[0].value.number);
}

int LoginController::execNotifySetTimeoutValue(long long minutes)
{
    // Multiplied as unsigned, so a large value wraps instead of being undefined: 10 minutes give
    // 600000 ms, and results fit the int up to 35791 minutes.
    m_timeout->setTimeoutCount(int(static_cast<unsigned>(minutes) * unsigned(kMinutesToMs)));
    // The new time is stored first, then the running action is stopped, updated and started, so
    // the present logon is held to the new limit from now on.
    m_timeout->stopTimer();
    m_timeout->updateTimer();
    m_timeout->startTimer();
    m_reply = CommunicationData(std::string("RES_NOTIFY_SET_TIMEOUT_VALUE{0}"));
    return 0;
}

int LoginController::cmdNotifySetTimeoutValueInLogout(message_header *, parameter *values,
                                                      void *context)
{
    return self(context)->execNotifySetTimeoutValueInLogout(values[0].value.number);
}

int LoginController::execNotifySetTimeoutValueInLogout(long long minutes)
{
    // Only stores the value. Without a logon there is no action to restart; finishLogin creates
    // one at the next logon.
    m_timeout->setTimeoutCount(int(static_cast<unsigned>(minutes) * unsigned(kMinutesToMs)));
    m_reply = CommunicationData(std::string("RES_NOTIFY_SET_TIMEOUT_VALUE{0}"));
    return 0;
}

int LoginController::cmdNotifyUPSConnectInfo(message_header *, parameter *values, void *context)
{
    if (self(context)->fromTransfer())
        return -1;
    return self(context)->execNotifyUPSConnectInfo(values[0].value.number);
}

int LoginController::execNotifyUPSConnectInfo(long long count)
{
    // Keeps the last count reported, and execGetUPSConnectedCount hands it out without asking
    // anyone: after a notice of 2 it answers RES_GET_UPS_CONNECTED_COUNT{0}{2}.
    m_upsConnectedCount = int(static_cast<unsigned>(count));
    m_reply = CommunicationData(std::string("RES_NOTIFY_UPS_CONNECT_INFO{0}"));
    return 0;
}

int LoginController::cmdExecGetUPSConnectedCount(message_header *, parameter *, void *context)
{
    return self(context)->execGetUPSConnectedCount();
}

int LoginController::execGetUPSConnectedCount()
{
    m_reply = CommunicationData("RES_GET_UPS_CONNECTED_COUNT{0}{" +
                                std::to_string(m_upsConnectedCount) + "}");
    return 0;
}

// --- power notices (the detector's thread) -------------------------------------

void LoginController::logoutOnMainThread()
{
    ILogonCompState *state = currentState();
    // All three must hold, since a leftover user id or timer needs ending even in the logout
    // state. After a logout before sleep, the call made on resume normally stops here.
    if (state == &m_stateLogout && m_logonUserId.empty() && m_timeout->handle() == -1)
        return; // nothing to end, no timer command
    execExecLogout();
}

void LoginController::NotifySystemSleepStart()
{
    qWarning("*** LoginController : Detect Sleep. ***");
    // The system waits for this notice (its sleep is held back until the
    // notice returns), so the logout is done before the machine sleeps.
    auto done = std::make_shared<QSemaphore>();
    // The state, the user id and the timer are changed on the main thread, so the detector's
    // thread only queues the work. The semaphore is shared with the queued call, which may still
    // release it after the wait below has given up.
    QMetaObject::invokeMethod(
        &m_mainThread,
        [this, done] {
            logoutOnMainThread();
            done->release();
        },
        Qt::QueuedConnection);
    // The wait is limited so that a busy main thread cannot hold up the sleep for good. Called on
    // the main thread itself it would always run to the limit, because the queued call could not
    // start.
    if (!done->tryAcquire(1, SLEEP_LOGOUT_WAIT_MS))
        qWarning("LoginController : the logout before sleep did not finish in time");
}

void LoginController::NotifySystemResumeStart()
{
    qWarning("*** LoginController : Detect Resume Start. ***");
    // Catches a logon that the notice before sleep did not end in time. Nothing waits for a
    // resume, so this returns without a semaphore.
    QMetaObject::invokeMethod(
        &m_mainThread, [this] { logoutOnMainThread(); }, Qt::QueuedConnection);
}

void LoginController::NotifySystemResumeFinished()
{
    qWarning("*** LoginController : Detect Resume Complete. ***");
}

// --- user account commands ------------------------------------------------------

void LoginController::execGetFuncMulti(const std::string &command)
{
    // For an unknown command m_reply stays as it was, which within receive means empty.
    const auto found = m_getCmdMap.find(command);
    if (found == m_getCmdMap.end() || found->second.empty())
        return;
    const std::string &prefix = found->second.begin()->first;
    const std::vector<std::string> &keys = found->second.begin()->second;

    // A store without accounts reports none: listing a default account that
    // the file does not hold would show a login that cannot succeed.
    std::string reply = prefix;
    // Each account adds one group in braces after the prefix, its fields in the order of the keys.
    // No accounts leave just the prefix, still a success.
    for (const int slot : m_userAccess.readAccountSlots()) {
        const UserAccessSetting::Record record = m_userAccess.getUserAccessSettingData(slot);
        reply += "{";
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0)
                reply += ",";
            const std::string value = valueOf(record, keys[i]);
            // Only the user id is quoted and escaped, since it is free text in which a comma or
            // brace would break the reply apart.
            reply += keys[i] == KEY_USER_ID ? EscapeSequence::encode(value) : value;
        }
        reply += "}";
    }
    m_reply = CommunicationData(reply);
}

int LoginController::cmdGetUserPermissionList(message_header *, parameter *, void *context)
{
    return self(context)->execGetUserPermissionList();
}

int LoginController::execGetUserPermissionList()
{
    execGetFuncMulti(CMD_GET_USER_PERMISSION_LIST);
    return 0;
}

int LoginController::cmdGetUserPermissionInfo(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUserPermissionInfo(values[0].value.number);
}

int LoginController::execGetUserPermissionInfo(long long position)
{
    // The position counts the slots in use, not the slots themselves: with accounts in slots 0, 2
    // and 5, position 1 is slot 2 and position 3 is refused.
    const std::vector<int> accountSlots = m_userAccess.readAccountSlots();
    if (position < 0 || position >= static_cast<long long>(accountSlots.size())) {
        m_reply = CommunicationData(std::string("RES_GET_USER_PERMISSION_INFO{-1}"));
        return 0;
    }
    const UserAccessSetting::Record record =
        m_userAccess.getUserAccessSettingData(accountSlots[size_t(position)]);
    // The stored password never leaves the agent.
    std::string reply = replyPrefix("GET_USER_PERMISSION_INFO") + "{" +
                        EscapeSequence::encode(valueOf(record, KEY_USER_ID)) + ",\"\"," +
                        valueOf(record, KEY_MODIFIBLE_DATA) + "," +
                        valueOf(record, KEY_ACCESS_AUTHORITY);
    const std::vector<std::string> rights =
        ConsoleRights::splitRights(valueOf(record, KEY_CUSTOM_AUTHORITY_LIST));
    // Stored lists leave out the "NO" entries, so they are filled up again here: two stored rights
    // give two names and 19 placeholders. Entries past the 21st are cut off.
    for (int i = 0; i < kRecordRights; ++i)
        reply += "," + EscapeSequence::encode(i < int(rights.size()) ? rights[size_t(i)] : "NO");
    reply += "}";
    m_reply = CommunicationData(reply);
    return 0;
}

int LoginController::cmdGetUserPermissionUiInfo(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUserPermissionUiInfo(textOf(values[0]));
}

int LoginController::execGetUserPermissionUiInfo(const std::string &userId)
{
    // Only the session's own rights: another account's are nobody else's business.
    UserAccessSetting::Record record;
    if (!logonAccount(&record) || valueOf(record, KEY_USER_ID) != userId) {
        m_reply = CommunicationData(std::string("RES_GET_USER_PERMISSION_UI_INFO{-1}"));
        return 0;
    }
    // The whole rights list goes out as one quoted field, unlike the single account reply, where
    // each right is a field of its own.
    m_reply = CommunicationData(replyPrefix("GET_USER_PERMISSION_UI_INFO") + "{" +
                                valueOf(record, KEY_ACCESS_AUTHORITY) + "," +
                                EscapeSequence::encode(valueOf(record, KEY_CUSTOM_AUTHORITY_LIST)) +
                                "," + valueOf(record, KEY_ACCOUNT_TYPE) + "}");
    return 0;
}

// Full level is enough by itself; custom level also needs the accounts right, and every other
// level, the -1 of an unreadable one included, is refused. The level is handed back because
// setAccount and deleteAccount take the caller's level as well.
bool LoginController::mayManageAccounts(int *level)
{
    UserAccessSetting::Record account;
    if (!logonAccount(&account))
        return false;
    *level = levelOf(account);
    if (*level == ACCESS_LEVEL_FULL)
        return true;
    if (*level != ACCESS_LEVEL_CUSTOM)
        return false;
    for (const std::string &right :
         ConsoleRights::splitRights(valueOf(account, KEY_CUSTOM_AUTHORITY_LIST))) {
        if (right == USER_RIGHT_USE_ACCOUNTS)
            return true;
    }
    return false;
}

int LoginController::cmdSetUserPermissionInfo(message_header *, parameter *values, void *context)
{
    return self(context)->execSetUserPermissionInfo(values[0].value.number, textOf(values[1]),
                                                    textOf(values[2]), values[3].value.number,
                                                    textOf(values[4]));
}

int LoginController::execSetUserPermissionInfo(long long position, const std::string &userId,
                                               const std::string &password, long long level,
                                               const std::string &rights)
{
    const std::string refused = "RES_SET_USER_PERMISSION_INFO{-1}";
    int callerLevel = -1;
    // Asked before the fields are looked at, so a session without the right learns nothing about
    // which values would be accepted. Refusals return 0 and carry their -1 in the reply.
    if (!mayManageAccounts(&callerLevel)) {
        m_reply = CommunicationData(refused);
        return 0;
    }
    const std::string field = refusedAccountField(userId, rights);
    if (!field.empty()) {
        qWarning("SET_USER_PERMISSION_INFO refused: %s out of range", field.c_str());
        m_reply = CommunicationData(refused);
        return 0;
    }
    bool added = false;
    bool changed = false;
    // Taken before the change, so that the save the change sets off comes after the mark and the
    // log entry can wait for it.
    const AfterSave::Mark begun = AfterSave::begin();
    if (m_userAccess.setAccount(position, userId, password, level, storedRights(rights),
                                callerLevel, &added, &changed) != 0) {
        m_reply = CommunicationData(refused);
        return 0;
    }
    // A change that leaves the account as it was is none.
    if (changed)
        logAccountChange(
            begun, added ? UserAccessLog::ACCOUNT_ADDED : UserAccessLog::ACCOUNT_CHANGED, userId);
    m_reply = CommunicationData(replyPrefix("SET_USER_PERMISSION_INFO"));
    return 0;
}

int LoginController::cmdDeleteUserPermissionInfo(message_header *, parameter *values, void *context)
{
    return self(context)->execDeleteUserPermissionInfo(values[0].value.number);
}

int LoginController::execDeleteUserPermissionInfo(long long position)
{
    int callerLevel = -1;
    std::string deleted;
    const AfterSave::Mark begun = AfterSave::begin();
    // deleteAccount also returns the name of the account, which the log entry needs and which can
    // no longer be looked up by position afterwards.
    if (!mayManageAccounts(&callerLevel) ||
        m_userAccess.deleteAccount(position, callerLevel, &deleted) != 0) {
        m_reply = CommunicationData(std::string("RES_DELETE_USER_PERMISSION_INFO{-1}"));
        return 0;
    }
    m_reply = CommunicationData(replyPrefix("DELETE_USER_PERMISSION_INFO"));
    logAccountChange(begun, UserAccessLog::ACCOUNT_DELETED, deleted);
    return 0;
}

void LoginController::logAccountChange(AfterSave::Mark begun, int kind, const std::string &userId)
{
    // Stamped now, written once the accounts file is on the disk (never for
    // a change the disk refused).
    const std::time_t when = std::time_t(GetNowTime() / 1000);
    // The callback ignores its argument and leads to writeAccountLog, so the entry waits first for
    // the accounts file and then for its turn on the log's thread.
    m_afterSave.run(begun,
                    [this, kind, userId, when](bool) { writeAccountLog(kind, userId, when); });
}

void LoginController::writeAccountLog(int kind, const std::string &userId, std::time_t when)
{
    // Written on the account log's thread; what went wrong there reaches the
    // event log from here.
    auto trouble = std::make_shared<std::string>();
    // The first function runs on the log's thread, the second back here after it, so trouble is
    // handed over without a lock. m_accessLog is touched only in work given to m_accessLogStore,
    // which keeps its reads and writes apart.
    m_accessLogStore->post(
        [this, kind, userId, when, trouble] {
            m_accessLog.write(kind, userId, when);
            *trouble = m_accessLog.lastTrouble();
        },
        [this, trouble] {
            // An empty text means the entry was written. Otherwise the trouble is sent to the
            // event log as an escaped field, because it may hold commas or quotes.
            if (trouble->empty() || !m_bus)
                return;
            CommunicationData reply(std::string{});
            m_bus->call(m_address, Address(ADDR_KEY_EVENT_LOG),
                        CommunicationData("EVENTLOG(" + std::to_string(LOG_NOT_WRITTEN_EVENT) +
                                          "," + EscapeSequence::encode(*trouble) + ")"),
                        &reply);
        });
}

int LoginController::cmdGetUserPermissionLog(message_header *, parameter *, void *context)
{
    return self(context)->execGetUserPermissionLog();
}

int LoginController::execGetUserPermissionLog()
{
    // Read on the account log's thread, after the entries queued before.
    m_reply = CommunicationData(m_accessLogStore->answer([this] {
        std::string log;
        // Whatever is read follows the prefix directly, so an empty log is answered with
        // RES_GET_USER_PERMISSION_LOG{0} alone.
        m_accessLog.read(log);
        return "RES_GET_USER_PERMISSION_LOG{0}" + log;
    }));
    return 0;
}
