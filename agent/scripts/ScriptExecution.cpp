/*
 * Answers the script commands that reach this component over the message bus. receive() matches a
 * message against the dispatch table, and the chosen handler fills the reply of that call.
 * Handlers for settings work on the settings file store, and their changes are reported to the
 * event log through m_afterSave. Runs for events, shutdown, service stop and tests share the
 * single queue m_exec, so what may start depends on what is already running. A stop-time run also
 * owes a notice at its end, which m_stopRoadConnected tracks.
 */
#include "ScriptExecution.h"

#include "AddressBuilder.h"
#include "BusCaller.h"
#include "CommunicationData.h"
#include "Connector.h"
#include "EscapeSequence.h"
#include "FileWorkThread.h"
#include "LogDB.h"
#include "MessageGrammar.h"
#include "ScriptLogger.h"
#include "ScriptSearcher.h"
#include "ScriptSettingChange.h"
#include "ScriptSettingChecks.h"
#include "ScriptSettingFileAccess.h"
#include "ScriptSettingFileAccessError.h"
#include "SharedConstants.h"
#include "ShutdownScript.h"
#include "TriggerEvent.h"

#include <QDebug>
#include <QStringList>

namespace {
// Travels through Dispatch() as a void pointer, since the handlers are reached through a plain
// table: it gives them the component and a place for their reply.
struct Context
{
    ScriptExecution *self;
    std::string reply;
};

Context &ctx(void *context)
{
    return *static_cast<Context *>(context);
}

std::string quoted(const QString &text)
{
    return EscapeSequence::encode(text.toUtf8().toStdString());
}

std::string quotedBytes(const QByteArray &bytes)
{
    return EscapeSequence::encode(bytes.toStdString());
}

std::string dec(long long value)
{
    return std::to_string(value);
}

QString text(const parameter &value)
{
    return QString::fromUtf8(value.value.text);
}

QByteArray bytes(const parameter &value)
{
    return QByteArray(value.value.text);
}

// Narrows the bus number to int, so a range check has to look at the raw value before this is
// used.
int number(const parameter &value)
{
    return int(value.value.number);
}

// The fields shared by a stored setting and a test run, from the request's
// values starting at the protocol.
// False, with nothing filled, when an enumerated value is out of range.
bool fillConnection(ScriptSetting &setting, const parameter *v, const char *command)
{
    // Logs the field and returns false, so that a check can refuse in a single return statement.
    const auto refuse = [command](const QString &field) {
        qWarning().noquote() << command << "refused: the" << field << "is out of range";
        return false;
    };
    if (!ScriptSetting::isProtocol(v[0].value.number))
        return refuse(QStringLiteral("protocol"));
    if (!ScriptSetting::isHostOS(v[2].value.number))
        return refuse(QStringLiteral("host OS"));
    // Checked as the full numbers, so none passes as its low 32 bits.
    if (!ScriptSettingChecks::isRetry(v[8].value.number))
        return refuse(QStringLiteral("retry count"));
    if (!ScriptSettingChecks::isConnectionTimeout(v[9].value.number))
        return refuse(QStringLiteral("connection time-out"));
    setting.setProtocol(ScriptSetting::Protocol(number(v[0])));
    setting.setHostName(text(v[1]));
    setting.setHostOS(ScriptSetting::HostOS(number(v[2])));
    setting.setCharSetName(text(v[3]));
    setting.setEncryptedGeneralUserName(bytes(v[4]));
    setting.setEncryptedGeneralUserPass(bytes(v[5]));
    setting.setEncryptedAdminUserName(bytes(v[6]));
    setting.setEncryptedAdminUserPass(bytes(v[7]));
    setting.setMaxRetry(number(v[8]));
    setting.setConnectionTimeout(number(v[9]));
    setting.setScriptPath(text(v[10]));
    // This check needs the filled setting, so a refusal here leaves the values in it; callers must
    // discard the setting whenever false is returned.
    const QString field = ScriptSettingChecks::refusedField(setting);
    return field.isEmpty() || refuse(field);
}

// A console never gets the stored credentials, so an empty credential field
// stands for the stored one.
void keepStoredCredentials(ScriptSetting &setting, const ScriptSetting &stored)
{
    if (setting.getEncryptedGeneralUserName().isEmpty())
        setting.setEncryptedGeneralUserName(stored.getEncryptedGeneralUserName());
    if (setting.getEncryptedGeneralUserPass().isEmpty())
        setting.setEncryptedGeneralUserPass(stored.getEncryptedGeneralUserPass());
    if (setting.getEncryptedAdminUserName().isEmpty())
        setting.setEncryptedAdminUserName(stored.getEncryptedAdminUserName());
    if (setting.getEncryptedAdminUserPass().isEmpty())
        setting.setEncryptedAdminUserPass(stored.getEncryptedAdminUserPass());
}

// A test run names no stored setting; the credentials it left empty are those
// of the stored setting that logs in to the same host by the same protocol,
// one with the same script first. Another host never gets them.
void keepStoredCredentialsForTest(ScriptSetting &setting)
{
    // Points into the list below, so it may be used only while that list lives, which is until the
    // end of this function.
    const ScriptSetting *sameHost = nullptr;
    const QList<ScriptSetting> stored = ScriptSettingFileAccess::readPrioritySortedListOrNone();
    for (const ScriptSetting &candidate : stored) {
        if (candidate.getProtocol() != setting.getProtocol() ||
            candidate.getHostName() != setting.getHostName())
            continue;
        // Host and protocol already match here, and the same script path settles the search. If
        // the stored settings for one host run x and then y, a test of y takes the credentials of
        // the second, and a test of z those of the first.
        if (candidate.getScriptPath() == setting.getScriptPath()) {
            sameHost = &candidate;
            break;
        }
        if (!sameHost)
            sameHost = &candidate;
    }
    if (sameHost)
        keepStoredCredentials(setting, *sameHost);
}

// Commands meant for components are refused from any other sender.
bool fromSender(const std::string &expected, const char *command)
{
    // The sender is taken from the bus, not from the message text, so a message cannot name its
    // own sender. A refusal goes to the script log with the sender's name.
    const std::string sender = BusCaller::current();
    if (sender == expected)
        return true;
    ScriptLogger::instance()->outputLog(
        QStringLiteral("%1 refused from %2")
            .arg(QLatin1String(command), QString::fromStdString(sender)));
    return false;
}

QList<ScriptSetting> sortedSettings()
{
    return ScriptSettingFileAccess::readPrioritySortedListOrNone();
}
} // namespace

ScriptExecution::ScriptExecution(Connector *connector, QObject *parent)
    : QObject(parent), m_connector(connector),
      m_folderLook(std::make_unique<FileWorkThread>(QStringLiteral("scripts folder")))
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_SCRIPT_EXECUTION_CTRL);
    m_address = builder.createAddress();
    // From here on messages for this address can reach receive(); the destructor takes the
    // registration back.
    m_connector->connect(m_address, this);
    // The script log reads its switch from the disk when it is made: here,
    // at start, rather than at its first line on the thread that watches.
    ScriptLogger::instance();
}

ScriptExecution::~ScriptExecution()
{
    // The address is given up first, so no new command can start a run after the queue has been
    // stopped.
    m_connector->disconnect(m_address, this);
    m_exec.stop();
}

dispatch_table_elem *ScriptExecution::getDispatchTable()
{
    // The position of a "%n" or "%s" in a pattern is the index in the handler's parameter array:
    // SET_SCRIPT_SETTING has v[0] to v[14]. Changing a pattern therefore means changing the
    // indexes in its handler and, for the connection fields, in fillConnection(). The null entry
    // marks the end of the table.
    static dispatch_table_elem table[] = {
        {"SET_SCRIPT_SETTING(%n,%s,%n,%s,%n,%s,%s,%s,%s,%s,%n,%n,%s,%n,%n)",
         &ScriptExecution::processSetScriptSetting},
        {"DELETE_SCRIPT_SETTING(%n)", &ScriptExecution::processDeleteScriptSetting},
        {"GET_SCRIPT_INFO_LIST", &ScriptExecution::processGetScriptInfoList},
        {"GET_SCRIPT_SETTING(%n)", &ScriptExecution::processGetScriptSetting},
        {"EXEC_SCRIPT_SIMULATION(%n,%s,%n,%s,%s,%s,%s,%s,%n,%n,%s,%n)",
         &ScriptExecution::processExecScriptSimulation},
        {"GET_EVENT_ACTION_LIST", &ScriptExecution::processGetEventActionList},
        {"GET_EVENT_ACTION(%n)", &ScriptExecution::processGetEventAction},
        {"SET_EVENT_ACTION(%n,%s)", &ScriptExecution::processSetEventAction},
        {"NOTIFY_EVENT_ACTION(%n)", &ScriptExecution::processNotifyEventAction},
        {"EXEC_SHUTDOWN_SCRIPT", &ScriptExecution::processExecShutdownScript},
        {"GET_SHUTDOWN_SCRIPT_TOTAL_TIME", &ScriptExecution::processGetShutdownScriptTotalTime},
        {"SWAP_SCRIPT_SETTING_PRIORITY(%n,%n)", &ScriptExecution::processSwapScriptSettingPriority},
        {"GET_SCRIPT_LIST", &ScriptExecution::processGetScriptList},
        {"GET_SHUTDOWN_SCRIPT_INFO_LIST", &ScriptExecution::processGetShutdownScriptInfoList},
        {CMD_DISTRIBUTE_EVENT.c_str(), &ScriptExecution::processDistributeEvent},
        {"GET_SCRIPT_EXEC_RESULT", &ScriptExecution::processGetScriptExecResult},
        {"CANCEL", &ScriptExecution::processCancel},
        {nullptr, nullptr},
    };
    return table;
}

CommunicationData ScriptExecution::receive(CommunicationData message)
{
    // Each call has its own reply: handlers may be re-entered.
    Context context{this, std::string()};
    // Both a message that Dispatch() rejects and a handler that leaves its reply empty are
    // answered with ERROR, so a handler has to set a reply on each path.
    if (Dispatch(getDispatchTable(), nullptr, message.getMessage(), &context) < 0 ||
        context.reply.empty())
        return CommunicationData("ERROR");
    return CommunicationData(context.reply);
}

// Adds a script when the number is negative and modifies the stored one otherwise. All range
// checks come before the store is opened, so a refused request changes nothing.
int ScriptExecution::processSetScriptSetting(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    ScriptSetting setting;
    const int num = number(v[0]);
    setting.setScriptNum(num);
    setting.setScriptName(text(v[1]));
    const bool timeInRange = ScriptSettingChecks::isShutdownTime(v[13].value.number);
    const bool flagInRange = ScriptSetting::isExecShutdownFlag(v[14].value.number);
    // The connection fields start at v[2], behind the number and the name, hence v + 2.
    // fillConnection() logs its own refusals; the time and the flag are logged below, and if both
    // are out of range the time is named.
    if (!fillConnection(setting, v + 2, "SET_SCRIPT_SETTING") || !timeInRange || !flagInRange) {
        if (!timeInRange || !flagInRange)
            qWarning("SET_SCRIPT_SETTING refused: the %s is out of range",
                     timeInRange ? "run-at-shutdown flag" : "execution time");
        c.reply = "RES_SET_SCRIPT_SETTING{-1}";
        return 1;
    }
    setting.setShutdownTime(number(v[13]));
    setting.setEnabledExecShutdown(number(v[14]));
    try {
        ScriptSettingFileAccess store;
        // The mark is taken before the store changes anything and is handed to postLog(), which
        // passes it on to m_afterSave.
        const AfterSave::Mark begun = AfterSave::begin();
        if (num < 0) {
            store.create(setting);
            c.self->postLog(begun, 1106, setting.getScriptName());
        } else {
            const ScriptSetting stored = store.read(num);
            // Has to come before the comparison and the write; otherwise the fields that the
            // console left empty would replace the stored credentials.
            keepStoredCredentials(setting, stored);
            // A Modify that changes nothing is no change: nothing written,
            // no change event.
            if (ScriptSettingChange::changesStored(setting, stored)) {
                store.write(setting, true);
                c.self->postLog(begun, 1108, setting.getScriptName());
            }
        }
        // Also the answer when a Modify changed nothing: the request succeeded, although no event
        // was posted.
        c.reply = "RES_SET_SCRIPT_SETTING{0}";
    } catch (const ScriptSettingFileAccessError &) {
        c.reply = "RES_SET_SCRIPT_SETTING{-1}";
    }
    return 1;
}

int ScriptExecution::processDeleteScriptSetting(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    bool removed = false;
    QString name;
    const AfterSave::Mark begun = AfterSave::begin();
    try {
        ScriptSettingFileAccess access;
        // The event names the script, as the one for an added script does.
        try {
            // Read before the removal, as the name is gone afterwards. A setting that cannot be
            // read may still be removed; its event then carries an empty name.
            name = access.read(number(v[0])).getScriptName();
        } catch (const ScriptSettingFileAccessError &) {
        }
        removed = access.remove(number(v[0]));
    } catch (const ScriptSettingFileAccessError &) {
    }
    // A remove() that returns false and one that throws give the same answer, and neither posts an
    // event.
    c.reply = removed ? "RES_DELETE_SCRIPT_SETTING{0}" : "RES_DELETE_SCRIPT_SETTING{-1}";
    if (removed)
        c.self->postLog(begun, 1107, name);
    return 1;
}

int ScriptExecution::processGetScriptInfoList(message_header *, parameter *, void *context)
{
    // One group of number, name, shutdown flag, host and protocol follows for each script, in the
    // order of the sorted list. With no scripts the reply is just the {0} status.
    std::string reply = "RES_GET_SCRIPT_INFO_LIST{0}";
    for (const ScriptSetting &s : sortedSettings())
        reply += "{" + dec(s.getScriptNum()) + "," + quoted(s.getScriptName()) + "," +
                 dec(s.getEnabledExecShutdown()) + "," + quoted(s.getHostName()) + "," +
                 dec(int(s.getProtocol())) + "}";
    ctx(context).reply = reply;
    return 1;
}

int ScriptExecution::processGetScriptSetting(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    ScriptSetting s;
    try {
        s = ScriptSettingFileAccess().read(number(v[0]));
    } catch (const ScriptSettingFileAccessError &) {
        c.reply = "RES_GET_SCRIPT_SETTING{-1}";
        return 1;
    }
    // Fills the four credential places, so the later fields keep their positions while no
    // credential leaves the component. A console that sends these empty fields back with
    // SET_SCRIPT_SETTING gets the stored values kept by keepStoredCredentials().
    const std::string noCredential = quotedBytes(QByteArray());
    c.reply = "RES_GET_SCRIPT_SETTING{0}{" + quoted(s.getScriptName()) + "," +
              dec(int(s.getProtocol())) + "," + quoted(s.getHostName()) + "," +
              dec(int(s.getHostOS())) + "," + quoted(s.getCharSetName()) + "," + noCredential +
              "," + noCredential + "," + noCredential + "," + noCredential + "," +
              dec(s.getMaxRetry()) + "," + dec(s.getConnectionTimeout()) + "," +
              quoted(s.getScriptPath()) + "," + dec(s.getShutdownTime()) + "," +
              dec(s.getEnabledExecShutdown()) + "," + dec(s.getPriority()) + "}";
    return 1;
}

// Runs a script from the values in the request without storing them. The reply says only that the
// run was started; its outcome is asked for later with GET_SCRIPT_EXEC_RESULT.
int ScriptExecution::processExecScriptSimulation(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    // A test run never pushes in on another run, while execShutdownScripts() may cut a test run
    // short.
    if (c.self->m_exec.isRunning()) {
        c.reply = "RES_EXEC_SCRIPT_SIMULATION{-1}{\"Busy Error\"}";
        return 1;
    }
    ScriptSetting setting;
    if (!fillConnection(setting, v, "EXEC_SCRIPT_SIMULATION")) {
        c.reply = "RES_EXEC_SCRIPT_SIMULATION{-1}";
        return 1;
    }
    if (!ScriptSettingChecks::isShutdownTime(v[11].value.number)) {
        qWarning("EXEC_SCRIPT_SIMULATION refused: the execution time is out of range");
        c.reply = "RES_EXEC_SCRIPT_SIMULATION{-1}";
        return 1;
    }
    setting.setShutdownTime(number(v[11]));
    // Done after the checks, so the store is not read for a request that is refused anyway.
    keepStoredCredentialsForTest(setting);
    c.self->m_exec.start({setting}, QueuedScriptExec::SimulationRun);
    c.reply = "RES_EXEC_SCRIPT_SIMULATION{0}";
    return 1;
}

int ScriptExecution::processGetEventActionList(message_header *, parameter *, void *context)
{
    std::string reply = "RES_GET_EVENT_ACTION_LIST{0}";
    for (const ScriptSetting &s : sortedSettings())
        reply += "{" + dec(s.getScriptNum()) + "," + quoted(s.getScriptName()) + "}";
    ctx(context).reply = reply;
    return 1;
}

int ScriptExecution::processGetEventAction(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    try {
        const ScriptSetting s = ScriptSettingFileAccess().read(number(v[0]));
        c.reply = "RES_GET_EVENT_ACTION{0}{" + quoted(s.getEventListString()) + "}";
    } catch (const ScriptSettingFileAccessError &) {
        c.reply = "RES_GET_EVENT_ACTION{-1}";
    }
    return 1;
}

int ScriptExecution::processSetEventAction(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    // The list is checked before the store is opened, so a refused one leaves the script's stored
    // events as they were.
    if (!ScriptSettingChecks::isEventList(text(v[1]))) {
        qWarning("SET_EVENT_ACTION refused: the event list holds an id twice or one that is no "
                 "event");
        c.reply = "RES_SET_EVENT_ACTION{-1}";
        return 1;
    }
    try {
        ScriptSettingFileAccess store;
        // The whole setting is read and written back with just its event list replaced, which
        // keeps the other fields.
        ScriptSetting s = store.read(number(v[0]));
        s.setEventListString(text(v[1]));
        store.write(s, false);
        c.reply = "RES_SET_EVENT_ACTION{0}";
    } catch (const ScriptSettingFileAccessError &) {
        c.reply = "RES_SET_EVENT_ACTION{-1}";
    }
    return 1;
}

int ScriptExecution::processNotifyEventAction(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    // Events reach the scripts from the event log alone.
    if (!fromSender(ADDR_KEY_EVENT_LOG, "NOTIFY_EVENT_ACTION")) {
        c.reply = "RES_NOTIFY_EVENT_ACTION{-1}";
        return 1;
    }
    // Goes straight to TriggerEvent, without the notice at the end of a stop-time run that
    // triggerEvent() arranges.
    const bool taken = TriggerEvent().execTrigger(number(v[0]), c.self->m_exec);
    c.reply = taken ? "RES_NOTIFY_EVENT_ACTION{0}" : "RES_NOTIFY_EVENT_ACTION{-1}";
    return 1;
}

int ScriptExecution::processExecShutdownScript(message_header *, parameter *, void *context)
{
    Context &c = ctx(context);
    if (!fromSender(ADDR_KEY_SHUTDOWN_CTRL, "EXEC_SHUTDOWN_SCRIPT")) {
        c.reply = "RES_EXEC_SHUTDOWN_SCRIPT{-1}";
        return 1;
    }
    c.reply = c.self->execShutdownScripts() ? "RES_EXEC_SHUTDOWN_SCRIPT{0}"
                                            : "RES_EXEC_SHUTDOWN_SCRIPT{-1}";
    return 1;
}

// Starts the shutdown scripts whatever the queue is doing: an idle queue gets a new run, a test
// run gives way to one, and a run of another kind takes the scripts in as its next work.
bool ScriptExecution::execShutdownScripts()
{
    // A power failure outranks a console's test run and is never dropped.
    if (m_exec.isRunning() && m_exec.runKind() == QueuedScriptExec::SimulationRun)
        m_exec.stop();
    // stop() clears the busy flag at once, so after a cancelled test run this branch is taken
    // without waiting for its bot to go.
    if (!m_exec.isRunning())
        return ShutdownScript().exec(m_exec);
    // The bot at work is allowed to finish. With event script A running, B waiting and shutdown
    // script S added, the order is A, S, B.
    return m_exec.runNext(ShutdownScript::settings());
}

int ScriptExecution::processGetShutdownScriptTotalTime(message_header *, parameter *, void *context)
{
    qint32 sum = 0;
    QList<ScriptSetting> all;
    try {
        // A store that cannot be read leaves the list empty, so the reply is a total of 0 rather
        // than an error.
        all = ScriptSettingFileAccess().readAll();
    } catch (const ScriptSettingFileAccessError &) {
    }
    for (const ScriptSetting &s : all) {
        // Added as unsigned numbers, because signed overflow is undefined in C++; a sum past the
        // limit wraps around, so 2147483647 plus 1 becomes -2147483648.
        if (s.getEnabledExecShutdown() != 0)
            sum = qint32(quint32(sum) + quint32(s.getShutdownTime()));
    }
    ctx(context).reply = "RES_GET_SHUTDOWN_SCRIPT_TOTAL_TIME{0}{" + dec(sum) + "}";
    return 1;
}

int ScriptExecution::processSwapScriptSettingPriority(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    try {
        ScriptSettingFileAccess().swapPriority(number(v[0]), number(v[1]));
        c.reply = "RES_SWAP_SCRIPT_SETTING_PRIORITY{0}";
    } catch (const ScriptSettingFileAccessError &) {
        c.reply = "RES_SWAP_SCRIPT_SETTING_PRIORITY{-1}";
    }
    return 1;
}

int ScriptExecution::processGetScriptList(message_header *, parameter *, void *context)
{
    // The folder is listed off the main thread; a console's request is
    // answered once it has been.
    Context &c = ctx(context);
    // The work captures nothing, so it touches no state of the component while it runs on another
    // thread; its returned string becomes the reply.
    c.reply = c.self->m_folderLook->answer([] {
        QStringList names;
        if (!ScriptSearcher().search(names))
            return std::string("RES_GET_SCRIPT_LIST{-1}");
        std::string reply = "RES_GET_SCRIPT_LIST{0}";
        for (const QString &name : names)
            reply += "{" + quoted(name) + "}";
        return reply;
    });
    return 1;
}

int ScriptExecution::processGetShutdownScriptInfoList(message_header *, parameter *, void *context)
{
    std::string reply = "RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}";
    for (const ScriptSetting &s : sortedSettings()) {
        // Any value but 0 counts as enabled, the same test that the total time uses, so the list
        // and the total cover the same flag values.
        if (s.getEnabledExecShutdown() != 0)
            reply += "{" + dec(s.getScriptNum()) + "," + quoted(s.getScriptName()) + "}";
    }
    ctx(context).reply = reply;
    return 1;
}

int ScriptExecution::processDistributeEvent(message_header *, parameter *v, void *context)
{
    Context &c = ctx(context);
    if (!fromSender(ADDR_KEY_EVENT_LOG, "DISTRIBUTE_EVENT")) {
        c.reply = "RES_DISTORIBUTE_EVENT{-1}";
        return 1;
    }
    const bool taken = c.self->triggerEvent(number(v[0]));
    c.reply = taken ? "RES_DISTORIBUTE_EVENT{0}" : "RES_DISTORIBUTE_EVENT{-1}";
    return 1;
}

// Passes an event on to the scripts that belong to it. For STOP_EVENT_ID it also sees to the
// notice that the scripts are over, sent either from the queue's finished signal or right here.
bool ScriptExecution::triggerEvent(int eventId)
{
    if (eventId != STOP_EVENT_ID)
        return TriggerEvent().execTrigger(eventId, m_exec);
    // Connected before the trigger, because a run with an empty list emits its finished signal
    // inside start(). The flag prevents a second connection, which would send the notice twice.
    if (!m_stopRoadConnected) {
        m_stopRoadConnected = true;
        connect(&m_exec, &QueuedScriptExec::scriptExecFinished, this,
                &ScriptExecution::serviceStopScriptsFinished);
    }
    const bool taken = TriggerEvent().execTrigger(eventId, m_exec, QueuedScriptExec::StopRun);
    // No run was taken, so no finished signal will follow for this event; the notice goes out now
    // instead.
    if (!taken) {
        disconnectStopRoad();
        notifySentrelStop();
    }
    return taken;
}

int ScriptExecution::processGetScriptExecResult(message_header *, parameter *, void *context)
{
    Context &c = ctx(context);
    const QueuedScriptExec &exec = c.self->m_exec;
    // The number in the second group is 1 while a run is busy and 0 afterwards. A failed run is
    // told by the status -1 and brings the collected error text. After a cancel the answer
    // reflects what the run had reported until then.
    if (exec.isRunning())
        c.reply = "RES_GET_SCRIPT_EXEC_RESULT{0}{1,\"\"}";
    else if (exec.isSuccess())
        c.reply = "RES_GET_SCRIPT_EXEC_RESULT{0}{0,\"\"}";
    else
        c.reply = "RES_GET_SCRIPT_EXEC_RESULT{-1}{0," + quoted(exec.getLastError()) + "}";
    return 1;
}

int ScriptExecution::processCancel(message_header *, parameter *, void *context)
{
    Context &c = ctx(context);
    if (!c.self->m_exec.isRunning()) {
        c.reply = "RES_CANCEL{-1}";
        return 1;
    }
    // The result is published and the queue is free at once; the bot itself is stopped later, on
    // the runner's thread.
    c.self->m_exec.stop();
    // A cancelled stop-time run ends without the queue's signal; the service
    // still waits to hear that its scripts are over.
    if (c.self->m_stopRoadConnected) {
        c.self->disconnectStopRoad();
        c.self->notifySentrelStop();
    }
    c.reply = "RES_CANCEL{0}";
    return 1;
}

void ScriptExecution::serviceStopScriptsFinished()
{
    // The connection serves one stop event and is removed before the notice is sent, so a command
    // handled during that call finds the state already cleared.
    disconnectStopRoad();
    notifySentrelStop();
}

void ScriptExecution::disconnectStopRoad()
{
    // Makes a repeated call harmless, as when the finished signal already took the connection
    // down.
    if (!m_stopRoadConnected)
        return;
    m_stopRoadConnected = false;
    disconnect(&m_exec, &QueuedScriptExec::scriptExecFinished, this,
               &ScriptExecution::serviceStopScriptsFinished);
}

void ScriptExecution::notifySentrelStop()
{
    // The message goes to ADDR_KEY_RETARDER_CTRL and carries ADDR_KEY_SENTREL and the notice text
    // as arguments, rather than being sent to ADDR_KEY_SENTREL directly.
    sendTo(ADDR_KEY_RETARDER_CTRL,
           "SET_RETARD(" + ADDR_KEY_SENTREL + ",0,\"NOTIFY_SCRIPT_FINISHED\")");
}

void ScriptExecution::postLog(AfterSave::Mark begun, int eventId, const QString &scriptName)
{
    // Written once the change is on the disk, with the time it was made.
    const long long changedAt = GetNowTime();
    // The values are captured by copy, as this may run after postLog() has returned. Through
    // "this" it also uses the connector and the address, so the component must still exist then.
    m_afterSave.run(begun, [this, eventId, scriptName, changedAt](bool late) {
        std::string command = "EVENTLOG(" + std::to_string(eventId) + "," + quoted(scriptName);
        // Only a late event carries its own time as a third argument: EVENTLOG(1107,name) becomes
        // EVENTLOG(1107,name,time).
        if (late)
            command += "," + LogDB::DatetimeString(changedAt);
        sendTo(ADDR_KEY_EVENT_LOG, command + ")");
    });
}

void ScriptExecution::sendTo(const std::string &to, const std::string &message)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData reply;
    // The reply is received because call() takes a place for it, but it is not looked at: a
    // receiver that refuses the message goes unnoticed here.
    m_connector->call(m_address, builder.createAddress(), CommunicationData(message), &reply);
}
