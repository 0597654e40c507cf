/*
 * Tests how the console passes named events around and how its actions talk to the agent.
 * AppController looks a target up among its views and actions, asks its factories for one it does
 * not have yet and hands it the event, whose payload may carry text, an EventData or a DataClass.
 * Fakes log what they receive as Delivery entries, and FakeAgent answers the adapters over local
 * sockets. TestActionFactory mixes a fake reply check and a bare probe into the real registry, so
 * the base services of an action can be called directly. A controller owns its factories, while an
 * action taken straight from a registry belongs to the caller.
 */
#include "AbstractActionFactory.h"
#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AbstractViewFactory.h"
#include "AbstractViewObject.h"
#include "AppActionFactory.h"
#include "AppController.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "AppViewFactory.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "FakeAgent.h"
#include "LaunchChecker.h"
#include "MainApplication.h"
#include "RecordMetaTypes.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using namespace AppEventNames;
// Used on both sides: FakeAgent listens on these names and the adapters connect to them. The agent
// and the search connection have separate sockets, so a test can tell which one was closed.
const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
const QString SEARCH_SERVER = QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");

// What a view or action was handed: target or command id, sender, and the
// payload's data text (EventData) or entry id (DataClass).
struct Delivery
{
    QString id;
    QString sender;
    QString detail;
};

// Reduces a payload to one comparable text. A missing payload gives an empty string, as does a
// payload with empty text, so tests cannot tell these two apart by detail alone.
QString detailOf(const AbstractAppEvent *event)
{
    if (!event->appData())
        return QString();
    const QVariant data = event->appData()->getData();
    ConvertUtils convert;
    // The record types are tested before the plain text fallback, because toString() on a custom
    // type without a converter gives an empty string.
    if (data.userType() == qMetaTypeId<EventData>())
        return convert.convToEventData(data).value;
    if (data.userType() == qMetaTypeId<DataClass>())
        return convert.convToDataClass(data).id;
    return data.toString();
}

class FakeView : public AbstractViewObject
{
public:
    // The log belongs to the factory that made the view. A controller destroys that factory before
    // its views, so the pointer may be used while handling an event but not during destruction.
    FakeView(QLatin1String name, InterfaceAppController *controller, QList<Delivery> *log)
        : AbstractViewObject(name, controller), log(log)
    {
    }
    bool execCommandEvent(AbstractAppEvent *event) override
    {
        log->append({event->eventId(), event->senderName(), detailOf(event)});
        // The return value travels back through the controller and becomes the result of the
        // sender's call.
        return true;
    }
    QList<Delivery> *log;
};

// Knows "VIEW_MAIN" only, as the console's factory does.
class FakeViewFactory : public AbstractViewFactory
{
public:
    AbstractViewObject *createViewObject(QLatin1String name, InterfaceAppController *controller,
                                         QObject *) override
    {
        // Counted before the name is checked, so refused names show up in asked but not in made.
        ++asked;
        if (name != VIEW_MAIN)
            return nullptr;
        ++made;
        return new FakeView(name, controller, &commands);
    }
    int asked = 0;
    int made = 0;
    QList<Delivery> commands;
};

// Records every event it receives.
class RecordingAction : public AbstractActionObject
{
public:
    explicit RecordingAction(QList<Delivery> *log) : log(log) {}
    bool execActionEvent(AbstractAppEvent *event) override
    {
        // Target and event id are joined with a slash, which lets one string such as
        // "ACT_LIST/EVT_ID_INIT" show both in an order check.
        log->append({QString(event->targetName()) + "/" + QString(event->eventId()),
                     event->senderName(), detailOf(event)});
        return true;
    }
    QList<Delivery> *log;
};

class RecordingActionFactory : public AbstractActionFactory
{
public:
    AbstractActionObject *createAction(QLatin1String name,
                                       InterfaceAppController *controller) override
    {
        ++asked;
        // Accepts whatever starts with ACT_, so a view name is refused here while no list of
        // action names is needed.
        if (!QString(name).startsWith("ACT_"))
            return nullptr;
        auto *action = new RecordingAction(&events);
        // The name and the controller are set, but no table or adapters. These actions can record
        // events, yet the base services that reach the agent have nothing to work with.
        action->initParam(name, controller, nullptr, nullptr, nullptr);
        return action;
    }
    int asked = 0;
    QList<Delivery> events;
};

// The reply check that the console's screen subsystem provides, by its table
// of communication errors: popups and the return to the agent list.
class FakeReplyCheck : public AbstractActionObject
{
public:
    // True means the reply is accepted and the caller may write it into its record; false means
    // the user has already been told and the caller must stop.
    bool execActionEvent(AbstractAppEvent *event) override
    {
        const auto reply = event->appData()->getData().value<ExternalCommunicationDataClass>();
        struct Reaction
        {
            const char *popup;
            bool backToAgentList;
        };
        // Communication error to popup id and whether to leave for the agent list. An empty popup
        // id, as for -4, returns to the list without a message.
        static const QMap<int, Reaction> table = {
            {-1, {"24", true}},  {-2, {"21", true}}, {-3, {"23", false}}, {-4, {"", true}},
            {-5, {"26", false}}, {-6, {"10", true}}, {-7, {"27", false}}};
        const int error = reply.getCommuError();
        if (error == 0)
            return true;
        // Codes outside the table react like -1: for example -9 gives popup 24 and the agent list.
        const Reaction reaction = table.value(error, Reaction{"24", true});
        if (reaction.backToAgentList) {
            // The connection is dropped before the view changes, so the agent list appears with
            // the adapter already disconnected.
            agentAdapter()->disconnectFromServer();
            DataClass screen(*dataClasses()->dataClassMap.value("SCREEN_ID_AGENT_LIST"));
            AbstractAppData payload(ConvertUtils().convToVariant(screen));
            // The event is sent synchronously, so a payload on the stack lives long enough. The
            // view change comes before the popup below, and the tests rely on that order.
            AppEventTransmit::sendEventToController(VIEW_MAIN, CMD_ID_CHANGE, &payload, name(),
                                                    controller());
        }
        // Looks at the first character, so the empty id shows no popup.
        if (*reaction.popup)
            showErrDialog(QString::fromLatin1(reaction.popup));
        return false;
    }
};

// Exposes the base services to the tests.
class ProbeAction : public AbstractActionObject
{
public:
    bool execActionEvent(AbstractAppEvent *) override { return true; }
};

// The console's registry with the test's reply check and probe.
class TestActionFactory : public AppActionFactory
{
public:
    // The base class gets the same pointers. They are kept here as well, because the two objects
    // added by this class must be given them in createAction().
    TestActionFactory(DataClassController *table, ExternalCommClientAdpter *agent,
                      ExternalCommClientAdpter *search)
        : AppActionFactory(table, agent, search), table(table), agent(agent), search(search)
    {
    }
    // Frees what was never requested. An object that was handed out belongs to whoever received
    // it, and deleting it here too would free it twice.
    ~TestActionFactory() override
    {
        if (!checkHandedOut)
            delete check;
        if (!probeHandedOut)
            delete probe;
    }
    // Answers two names itself and leaves the rest to the real registry. Asking again for one of
    // the two returns the same object, set up anew for the controller given, so it must not have
    // been deleted in the meantime.
    AbstractActionObject *createAction(QLatin1String name,
                                       InterfaceAppController *controller) override
    {
        AbstractActionObject *own = nullptr;
        // Taking over this name puts the fake in the place of the console's own reply check, and
        // the base services then get their verdict on a reply from it.
        if (name == ACT_SOCKETERROR_CHECK) {
            own = check;
            checkHandedOut = true;
        } else if (name == QLatin1String("ACT_PROBE")) {
            own = probe;
            probeHandedOut = true;
        } else {
            return AppActionFactory::createAction(name, controller);
        }
        own->initParam(name, controller, table, agent, search);
        return own;
    }
    DataClassController *table;
    ExternalCommClientAdpter *agent;
    ExternalCommClientAdpter *search;
    FakeReplyCheck *check = new FakeReplyCheck;
    ProbeAction *probe = new ProbeAction;
    bool checkHandedOut = false;
    bool probeHandedOut = false;
};

// Sends with a fixed sender name and returns whether a target was found and reported the event as
// handled.
bool send(QLatin1String target, QLatin1String id, AbstractAppData *payload,
          InterfaceAppController *controller)
{
    return AppEventTransmit::sendEventToController(target, id, payload,
                                                   QLatin1String("tst_AppFramework"), controller);
}

// The reply the fake agent gives every record: the record itself with the
// communication error and, for the UPS count, the count.
struct AgentBehaviour
{
    // Goes into answers to records other than the UPS count, while countError goes into the count.
    // A test can so fail the count and let the request behind it succeed.
    int commuError = 0;
    int countError = 0;
    int upsCount = 2;
    // The two counters tell whether the agent was asked at all, which the caller's result does not
    // show.
    int countRequests = 0;
    int otherRequests = 0;
};

// Echoes the request's first record with the wanted error in it. The echo keeps the screen and
// commands of the request, so the reply fits the entry it came from.
QByteArray answerRecord(AgentBehaviour *behaviour, const QVariant &id, const QVariantList &list)
{
    // An empty request list gives a default-constructed record here, so a bare connection probe
    // with no records still gets an answer.
    auto record = list.value(0).value<ExternalCommunicationDataClass>();
    // A copy of the record's commands. The changed count reaches the answer only through
    // setCommandClassMap() below.
    QMap<QString, CommandClass> commands = record.commandClassMap();
    const bool isCount = record.screenID() == "DATA_ID_GET_UPS_CONNECTED_COUNT";
    if (isCount) {
        ++behaviour->countRequests;
        // operator[] adds the command and the item if the request did not carry them.
        commands["GET_UPS_CONNECTED_COUNT"].itemMap["ITEM_GET_UPS_CONNECTED_COUNT"] =
            behaviour->upsCount;
    } else {
        ++behaviour->otherRequests;
    }
    record.setCommandClassMap(commands);
    // The cast lets a test choose the error by number, including one such as -9 that the reply
    // check's table does not hold.
    record.setCommuError(ExternalCommunicationDataClass::EXT_COMM_ERROR(
        isCount ? behaviour->countError : behaviour->commuError));
    return FakeAgent::frame(id, {QVariant::fromValue(record)});
}

// Every action of the console: its name and its class.
struct RegisteredAction
{
    const char *name;
    const char *className;
};

// Lookups match the name exactly, so odd spellings like the STERT names must stay as they are. The
// class name is compared with what the meta object reports, which for a class lacking its own
// Q_OBJECT would be that of its base. A newly registered action needs a row here, or
// registryHoldsNothingElse() fails on the count.
const RegisteredAction REGISTERED_ACTIONS[] = {
    {"ACT_APPINIT", "AppInitAction"},
    {"ACT_GETDATA", "GetDataAction"},
    {"ACT_SOCKET", "SocketAction"},
    {"ACT_SOCKETERROR_CHECK", "SocketErrorCheckAction"},
    {"ACT_AGENTLIST_DSP", "AgentListDspAction"},
    {"ACT_AGENTLIST_UPDATE_DSP", "AgentListUpdateDspAction"},
    {"ACT_AGENTLIST_SETTING", "AgentListSettingAction"},
    {"ACT_AGENTLIST_AGENTSELECT", "AgentListAgentSelectAction"},
    {"ACT_LOGIN", "LoginAction"},
    {"ACT_UPS_LIST_GET", "UPSListGetAction"},
    {"ACT_TOPPAGEINFO_DSP", "TopPageInfoDspAction"},
    {"ACT_TOPPAGEINFO_UPDATE_DSP", "TopPageInfoUpdateDspAction"},
    {"ACT_UPS_STARTUP_SETTING_DSP", "UpsStartupSettingDspAction"},
    {"ACT_UPS_STARTUP_SETTING_UPS_SELECT", "UpsStartupSettingUpsSelectAction"},
    {"ACT_UPS_STARTUP_SETTING_DEFAULT", "UpsStartupSettingDefault"},
    {"ACT_UPS_STARTUP_SETTING_APPLY", "UpsStartupSettingApply"},
    {"ACT_UPS_STARTUP_SETTING_CANCEL", "UpsStartupSettingCancel"},
    {"ACT_UPS_SETTING_DSP", "UpsSettingDspAction"},
    {"ACT_UPS_SETTING_UPS_SELECT", "UpsSettingUpsSelectAction"},
    {"ACT_UPS_SETTING_BATTERY_TEST_APPLY", "UpsSettingBatteryTestApplyAction"},
    {"ACT_UPS_SETTING_BATTERY_TEST_CANCEL", "UpsSettingBatteryTestCancelAction"},
    {"ACT_UPS_SETTING_SENSITIVITY_APPLY", "UpsSettingSensitivityApplyAction"},
    {"ACT_UPS_SETTING_SENSITIVITY_CANCEL", "UpsSettingSensitivityCancelAction"},
    {"ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY", "UpsSettingBatteryChangeDateApplyAction"},
    {"ACT_UPS_SETTING_BATTERY_CHANGE_DATE_CANCEL", "UpsSettingBatteryChangeDateCancelAction"},
    {"ACT_UPS_SETTING_UPDATE_DSP_ACTION", "UpsSettingUpdateDspAction"},
    {"ACT_MANUAL_OPERATE_DSP", "ManualOperateDspAction"},
    {"ACT_MANUAL_OPERATE_UPDATE_DSP", "ManualOperateUpdateDspAction"},
    {"ACT_MANUAL_OPERATE_EXEC_SELF_TEST", "ManualOperateExecSelfTestAction"},
    {"ACT_MANUAL_OPERATE_BUZZER_TEST", "ManualOperateBuzzerTestAction"},
    {"ACT_MANUAL_OPERATE_SET_BUZZER", "ManualOperateBuzzerSettingAction"},
    {"ACT_MANUAL_OPERATE_OUTPUT_B_STERT", "ManualOperateOutputBStartAction"},
    {"ACT_MANUAL_OPERATE_OUTPUT_B_STOP", "ManualOperateOutputBStopAction"},
    {"ACT_MANUAL_OPERATE_OUTPUT_C_STERT", "ManualOperateOutputCStartAction"},
    {"ACT_MANUAL_OPERATE_OUTPUT_C_STOP", "ManualOperateOutputCStopAction"},
    {"ACT_MANUAL_OPERATE_SHUTDOWN_DELAY", "ManualOperateShutdownDelayAction"},
    {"ACT_MANUAL_OPERATE_UPS_SELECT", "ManualOperateUpsSelectAction"},
    {"ACT_COMMAND_SEND_DSP", "SendCommandDspAction"},
    {"ACT_COMMAND_SEND_APPLY", "SendCommandApplyAction"},
    {"ACT_SEND_COMMAND_UPDATE_DSP_ACTION", "SendCommandUpdateDspAction"},
    {"ACT_VERSION_INFO_DSP", "VersionInfoDspAction"},
    {"ACT_SYSTEM_INFO_DSP", "SystemInfoDspAction"},
    {"ACT_SYSTEM_INFO_UPS_SELECT", "SystemInfoUpsSelectAction"},
    {"ACT_SYSTEM_INFO_IMPORT", "SystemInfoImportAction"},
    {"ACT_SYSTEM_INFO_EXPORT", "SystemInfoExportAction"},
    {"ACT_SYSTEM_INFO_SAVE", "SystemInfoSaveAction"},
    {"ACT_LOGOFF", "LogoffAction"},
    {"ACT_KEEP_ALIVE", "KeepAliveAction"},
    {"ACT_LIST", "ListAction"},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_DSP", "ShutdownParamDspAction"},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", "ShutdownParamCancelAction"},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", "ShutdownParamApplyAction"},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", "ShutdownParamScriptListDspAction"},
    {"ACT_OPTION_SETTING_DSP", "ShutdownOptionDspAction"},
    {"ACT_OPTION_SETTING_APPLY", "ShutdownOptionApplyAction"},
    {"ACT_OPTION_SETTING_CANCEL", "ShutdownOptionCancelAction"},
    {"ACT_SCRIPT_SETTING_DSP", "ScriptSettingDspAction"},
    {"ACT_SCRIPT_SETTING_MODIFY", "ScriptSettingModifiyAction"},
    {"ACT_SCRIPT_SETTING_NEW", "ScriptSettingNewAction"},
    {"ACT_SCRIPT_SETTING_DELETE", "ScriptSettingDeleteAction"},
    {"ACT_SCRIPT_SETTING_APPLY", "ScriptSettingApplyAction"},
    {"ACT_SCRIPT_SETTING_CANCEL", "ScriptSettingCancelAction"},
    {"ACT_SCRIPT_SETTING_TEST", "ScriptSettingTestAction"},
    {"ACT_SCRIPT_SETTING_REPLACE", "ScriptSettingReplaceAction"},
    {"ACT_SCRIPT_SETTING_SIM_CANCEL", "ScriptSettingSimCancelAction"},
    {"ACT_SCRIPT_SETTING_SIM_RESULT_UPDATE", "ScriptSettingSimResultUpdateAction"},
    {"ACT_SCHEDULE_REGISTER_DSP", "ScheduleRegisterDspAction"},
    {"ACT_SCHEDULE_REGISTER_CHECK", "ScheduleRegisterCheckAction"},
    {"ACT_SCHEDULE_REGISTER_APPLY", "ScheduleRegisterApplyAction"},
    {"ACT_SCHEDULE_REGISTER_CALENDAR_DSP", "ScheduleRegisterCalendarDspAction"},
    {"ACT_SCHEDULE_REGISTER_CANCEL", "ScheduleRegisterCancelAction"},
    {"ACT_SCHEDULE_REGISTER_DELETE", "ScheduleRegisterDeleteAction"},
    {"ACT_SCHEDULE_REGISTER_MODIFY", "ScheduleRegisterModifyAction"},
    {"ACT_SCHEDULE_REGISTER_NEW", "ScheduleRegisterNewAction"},
    {"ACT_SCHEDULE_SETTING_DSP", "ScheduleSettingDspAction"},
    {"ACT_SCHEDULE_SETTING_APPLY", "ScheduleSettingApplyAction"},
    {"ACT_SCHEDULE_SETTING_CANCEL", "ScheduleSettingCancelAction"},
    {"ACT_ACTION_SETTING_DSP", "EventActionDspAction"},
    {"ACT_EVENT_ACTION_NEW", "EventActionNewAction"},
    {"ACT_EVENT_ACTION_MODIFY", "EventActionModifyAction"},
    {"ACT_EVENT_ACTION_DELETE", "EventActionDeleteAction"},
    {"ACT_EVENT_ACTION_APPLY", "EventActionApplyAction"},
    {"ACT_EVENT_ACTION_CANCEL", "EventActionCancelAction"},
    {"ACT_EVENT_LOG_DSP", "EventLogDspAction"},
    {"ACT_EVENT_LOG_INIT", "EventLogInitAction"},
    {"ACT_EVENT_LOG_END", "EventLogEndAction"},
    {"ACT_EVENT_LOG_PERIOD_DATE_APPLY", "EventLogPeriodDateApplyAction"},
    {"ACT_EVENT_LOG_PERIOD_DATE_APPLY_ERROR", "EventLogPeriodDateApplyErrorAction"},
    {"ACT_EVENT_LOG_SAVE", "EventLogSaveAction"},
    {"ACT_EVENT_LOG_DELETE", "EventLogDeleteAction"},
    {"ACT_EVENT_LOG_PDF", "EventLogPdfAction"},
    {"ACT_EVENT_LOG_OPTION_DSP", "EventLogOptionDspAction"},
    {"ACT_EVENT_LOG_OPTION_APPLY", "EventLogOptionApplyAction"},
    {"ACT_EVENT_LOG_OPTION_CANCEL", "EventLogOptionCancelAction"},
    {"ACT_EVENT_LOG_OPTION_DEFAULT", "EventLogOptionDefaultAction"},
    {"ACT_EVENT_LOG_GRAPH1_DSP", "EventLogGraph1DspAction"},
    {"ACT_EVENT_LOG_GRAPH2_DSP", "EventLogGraph2DspAction"},
    {"ACT_EVENTLOG_PAGE", "EventLogPageAction"},
    {"ACT_DATA_LOG_DSP", "DataLogDspAction"},
    {"ACT_DATA_LOG_INIT", "DataLogInitAction"},
    {"ACT_DATA_LOG_END", "DataLogEndAction"},
    {"ACT_DATA_LOG_PERIOD_DATE_APPLY", "DataLogPeriodDateApplyAction"},
    {"ACT_DATA_LOG_PERIOD_DATE_APPLY_ERROR", "DataLogPeriodDateApplyErrorAction"},
    {"ACT_DATA_LOG_SAVE", "DataLogSaveAction"},
    {"ACT_DATA_LOG_DELETE", "DataLogDeleteAction"},
    {"ACT_DATA_LOG_PDF", "DataLogPdfAction"},
    {"ACT_DATA_LOG_OPTION_DSP", "DataLogOptionDspAction"},
    {"ACT_DATA_LOG_OPTION_APPLY", "DataLogOptionApplyAction"},
    {"ACT_DATA_LOG_OPTION_CANCEL", "DataLogOptionCancelAction"},
    {"ACT_DATA_LOG_OPTION_DEFAULT", "DataLogOptionDefaultAction"},
    {"ACT_DATA_LOG_GRAPH1_DSP", "DataLogGrap1DspAction"},
    {"ACT_DATA_LOG_PAGE", "DataLogPageAction"},
    {"ACT_DATA_LOG_UPS_SELECT", "DataLogUpsSelectAction"},
    {"ACT_COMMUNICATION_SETTINGS_DSP", "ComSettingDspAction"},
    {"ACT_COM_SETTING_DEFAULT", "ComSettingDefaultAction"},
    {"ACT_COM_SETTING_ADD_PORT", "ComSettingAddPortAction"},
    {"ACT_COM_SETTING_ADD_PORT_APPLY", "ComSettingAddPortApplyAction"},
    {"ACT_COM_SETTING_ADD_PORT_CANCEL", "ComSettingAddPortCancelAction"},
    {"ACT_COM_SETTING_AUTO_ADD", "ComSettingAutoAddAction"},
    {"ACT_COM_SETTING_APPLY", "ComSettingApplyAction"},
    {"ACT_COM_SETTING_CANCEL", "ComSettingCancelAction"},
    {"ACT_COM_SETTING_DELETE", "ComSettingDeleteAction"},
    {"ACT_COMSETTING_SEARCH_TYPE", "ComSettingSetComSearchTypeAction"},
    {"ACT_USER_ACCESS_RIGHTS_SETTING_DSP", "UserAccessRightsDspAction"},
    {"ACT_USER_ACCESS_AUTH_LOG", "UserAccessAuthLog"},
    {"ACT_USER_ACCESS_AUTH_NEW", "UserAccessAuthNew"},
    {"ACT_USER_ACCESS_AUTH_MODIFY", "UserAccessAuthModify"},
    {"ACT_USER_ACCESS_AUTH_DELETE", "UserAccessAuthDelete"},
    {"ACT_USER_ACCESS_AUTH_APPLY", "UserAccessAuthApply"},
    {"ACT_USER_ACCESS_AUTH_CANCEL", "UserAccessAuthCancel"},
    {"ACT_USER_ACCESS_AUTH_UI", "UserAccessAuthUi"},
    {"ACT_SYNCHRONIZATION_SETTING_DSP", "SynchronizationSettingDspAction"},
    {"ACT_SYNCHRONIZATION_SETTING_APPLY", "SynchronizationSettingApplyAction"},
    {"ACT_SYNCHRONIZATION_SETTING_CANCEL", "SynchronizationSettingCancelAction"},
    {"ACT_ADMINISTRATOR_INFO_DSP", "AdministratorInfoDspAction"},
    {"ACT_ADMINISTRATOR_INFO_APPLY", "AdministratorInfoApplyAction"},
    {"ACT_ADMINISTRATOR_INFO_CANCEL", "AdministratorInfoCancelAction"},
};

} // namespace

class tst_AppFramework : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void viewIsMadeAtItsFirstEventOnly();
    void unknownNameReachesNobody();
    void otherEventTypes();
    void postedPayloadIsReleasedOnce();
    void finalizationOrder();
    void launchChecker_data();
    void launchChecker();
    void runSendsTheStartUpEventsInOrder();
    void startUpActionsWithTheRealRegistry();
    void registryLookups();
    void registryHoldsEveryAction_data();
    void registryHoldsEveryAction();
    void registryHoldsNothingElse();
    void registryDestructionDisconnectsTheSearchAdapter();
    void namesOutliveTheCallersBytes();
    void replyCheck_data();
    void replyCheck();
    void transportFailureShowsPopupBeforeTheAgentList();
    void upsCountRule();
    void failedUpsCountSendsNoRequest();
    void closingDisconnectsBothAdapters();

private:
    // Qt replaces the X's with random letters, giving each run its own directory, and removes it
    // together with the test object.
    QTemporaryDir root{QStringLiteral("/tmp/vf-XXXXXX")};
};

void tst_AppFramework::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

// The first event to a name asks both factories. After that the controller keeps the object, so
// the second event to the main view raises neither counter.
void tst_AppFramework::viewIsMadeAtItsFirstEventOnly()
{
    // Plain pointers, because the controller takes both factories over and deletes them. The test
    // may read their counters for as long as the controller exists.
    auto *views = new FakeViewFactory;
    auto *actions = new RecordingActionFactory;
    AppController controller(views, actions);
    QVERIFY(send(VIEW_MAIN, CMD_ID_INIT, nullptr, &controller));
    QCOMPARE(views->made, 1);
    QCOMPARE(actions->asked, 1); // the registry is asked too, and knows no view
    QVERIFY(send(VIEW_MAIN, CMD_ID_CHANGE, nullptr, &controller));
    QCOMPARE(views->asked, 1);
    QCOMPARE(actions->asked, 1);
    QCOMPARE(views->commands.size(), 2);
    QCOMPARE(controller.views().size(), 1);
    QVERIFY(controller.actions().isEmpty());

    QVERIFY(send(ACT_LIST, EVT_ID_RUN, nullptr, &controller));
    QCOMPARE(views->asked, 2); // the view factory is asked for an action name
    QCOMPARE(controller.views().size(), 1);
    QCOMPARE(controller.actions().size(), 1);
}

// The name is a valid one plus a letter, so a comparison by prefix would wrongly accept it. The
// failure is not remembered: two events lead to two requests to the factory.
void tst_AppFramework::unknownNameReachesNobody()
{
    auto *views = new FakeViewFactory;
    auto *actions = new RecordingActionFactory;
    AppController controller(views, actions);
    QVERIFY(!send(QLatin1String("VIEW_MAINX"), CMD_ID_INIT, nullptr, &controller));
    QVERIFY(!send(QLatin1String("VIEW_MAINX"), CMD_ID_INIT, nullptr, &controller));
    QCOMPARE(views->asked, 2); // asked again at every event
    QVERIFY(controller.views().isEmpty());
    QVERIFY(controller.actions().isEmpty());
}

void tst_AppFramework::otherEventTypes()
{
    AppController controller(new FakeViewFactory, new RecordingActionFactory);
    // QEvent::User is 1000, while the framework's own events have type 1001, checked below. An
    // event of this type must not be taken for one of them.
    QEvent other(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(&controller, &other));
    QList<Delivery> log;
    RecordingAction action(&log);
    // The controller reports the foreign event as handled, but an action refuses it without
    // running execActionEvent(), so the log stays empty.
    QVERIFY(!QCoreApplication::sendEvent(&action, &other));
    QVERIFY(log.isEmpty());
    QCOMPARE(int(AbstractAppEvent::custom_type()), 1001);
}

void tst_AppFramework::postedPayloadIsReleasedOnce()
{
    auto *actions = new RecordingActionFactory;
    AppController controller(new FakeViewFactory, actions);
    // The payload must come from the heap, as delivery of the posted event ends its life. The
    // QPointer turns null at that moment, which makes the release visible.
    QPointer<AbstractAppData> delivered = new AbstractAppData(QStringLiteral("posted"));
    AppEventTransmit::postEventToController(ACT_LIST, EVT_ID_RUN, delivered, QLatin1String("t"),
                                            &controller);
    // The same with a target that no factory knows: the payload has to be released even though
    // nobody receives it.
    QPointer<AbstractAppData> lost = new AbstractAppData(QStringLiteral("lost"));
    AppEventTransmit::postEventToController(QLatin1String("NOBODY"), EVT_ID_RUN, lost,
                                            QLatin1String("t"), &controller);
    // Posted events are delivered from the event loop, so nothing has happened yet at this point;
    // the macro runs the loop until both payloads are gone.
    QTRY_VERIFY_WITH_TIMEOUT(delivered.isNull() && lost.isNull(), 5000);
    QCOMPARE(actions->events.size(), 1);
    QCOMPARE(actions->events.first().detail, QStringLiteral("posted"));

    // A synchronous send leaves the caller's payload alive.
    AbstractAppData kept(QStringLiteral("kept"));
    QVERIFY(send(ACT_LIST, EVT_ID_RUN, &kept, &controller));
    QCOMPARE(kept.getData().toString(), QStringLiteral("kept"));
}

void tst_AppFramework::finalizationOrder()
{
    QStringList order;
    auto *views = new FakeViewFactory;
    auto *actions = new RecordingActionFactory;
    auto *controller = new AppController(views, actions);
    // One view and one action are made first, since the controller has neither before its first
    // events.
    QVERIFY(send(VIEW_MAIN, CMD_ID_INIT, nullptr, controller));
    QVERIFY(send(ACT_LIST, EVT_ID_INIT, nullptr, controller));
    // The lambdas write to order by reference; it is declared before the controller is deleted and
    // outlives these signals.
    connect(views, &QObject::destroyed, [&] { order << "view factory"; });
    connect(actions, &QObject::destroyed, [&] { order << "registry"; });
    connect(controller->views().first(), &QObject::destroyed, [&] { order << "view"; });
    connect(controller->actions().first(), &QObject::destroyed, [&] { order << "action"; });
    delete controller;
    // The factories go before the objects they made. The destructor of a view or action therefore
    // must not touch its factory.
    QCOMPARE(order, (QStringList{"view factory", "registry", "view", "action"}));
}

// The rows fit a case-sensitive test of whether the allowed option contains the argument: "stop"
// and "-" are parts of "--stop", while "--stopx" is longer and "--STOP" differs in case. Arguments
// come back as typed and repeats are kept.
void tst_AppFramework::launchChecker_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("accepted");
    QTest::newRow("--stop") << QStringList{"Monivo", "--stop"} << QStringList{"--stop"};
    QTest::newRow("stop") << QStringList{"Monivo", "stop"} << QStringList{"stop"};
    QTest::newRow("-") << QStringList{"Monivo", "-"} << QStringList{"-"};
    QTest::newRow("--stopx") << QStringList{"Monivo", "--stopx"} << QStringList{};
    QTest::newRow("other case") << QStringList{"Monivo", "--STOP"} << QStringList{};
    // The first argument, usually the program's name, is examined like the others: here it is
    // "--stop" and counts as one of the two matches.
    QTest::newRow("repeated") << QStringList{"--stop", "x", "--stop"}
                              << QStringList{"--stop", "--stop"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void tst_AppFramework::launchChecker()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, accepted);
    LaunchChecker checker;
    checker.setAvailableArgList({"--stop"});
    QCOMPARE(checker.checkArg(arguments), accepted);
}

void tst_AppFramework::runSendsTheStartUpEventsInOrder()
{
    auto *actions = new RecordingActionFactory;
    AppController controller(new FakeViewFactory, actions);
    QVERIFY(controller.run());
    QStringList order;
    for (const Delivery &delivery : qAsConst(actions->events)) {
        order << delivery.id;
        QCOMPARE(delivery.sender, QStringLiteral("AppController"));
    }
    // The three INIT events come before the RUN of ACT_APPINIT, so the socket, data and list
    // actions exist by the time that action brings up the main view.
    QCOMPARE(order, (QStringList{"ACT_SOCKET/EVT_ID_INIT", "ACT_GETDATA/EVT_ID_INIT",
                                 "ACT_LIST/EVT_ID_INIT", "ACT_APPINIT/EVT_ID_RUN"}));
}

// The same start-up as above, but with the console's own actions, watched from the view's side. An
// empty connection is enough, as no step here needs an answer from the agent.
void tst_AppFramework::startUpActionsWithTheRealRegistry()
{
    DataClassController table;
    // Fills the table. Without it the entry SCREEN_ID_AGENT_LIST could not be found when the data
    // actions are run below.
    table.init();
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    AppController controller(views, new AppActionFactory(&table, &agent, &search));
    // No list action yet: the start-up still reaches the main view once.
    QVERIFY(controller.run());
    QCOMPARE(views->made, 1);
    QCOMPARE(views->commands.size(), 1);
    QCOMPARE(views->commands.first().id, QStringLiteral("CMD_ID_INIT"));
    QCOMPARE(views->commands.first().sender, QStringLiteral("ACT_APPINIT"));

    // At start-up and with no payload, these do nothing.
    QVERIFY(!send(ACT_APPINIT, EVT_ID_INIT, nullptr, &controller));
    QVERIFY(!send(ACT_GETDATA, EVT_ID_INIT, nullptr, &controller));
    QVERIFY(!send(ACT_SOCKET, EVT_ID_INIT, nullptr, &controller));
    QVERIFY(!send(ACT_SOCKET, EVT_ID_SOCKET_SEND, nullptr, &controller));
    QCOMPARE(views->commands.size(), 1);

    EventData request;
    // The target names a dictionary entry. Both actions look it up and send that entry to the main
    // view, so its id appears as the delivery's detail.
    request.target = QStringLiteral("SCREEN_ID_AGENT_LIST");
    AbstractAppData payload(ConvertUtils().convToVariant(request));
    QVERIFY(send(ACT_GETDATA, EVT_ID_RUN, &payload, &controller));
    QVERIFY(send(ACT_SOCKET, EVT_ID_RUN, &payload, &controller));
    QCOMPARE(views->commands.size(), 3);
    // Entry 0 is the CMD_ID_INIT from the start-up; 1 and 2 are the changes sent by ACT_GETDATA
    // and ACT_SOCKET.
    for (int i : {1, 2}) {
        QCOMPARE(views->commands.at(i).id, QStringLiteral("CMD_ID_CHANGE"));
        QCOMPARE(views->commands.at(i).detail, QStringLiteral("SCREEN_ID_AGENT_LIST"));
    }
    QCOMPARE(views->commands.at(2).sender, QStringLiteral("ACT_SOCKET"));
}

void tst_AppFramework::registryLookups()
{
    DataClassController table;
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    AppActionFactory registry(&table, &agent, &search);
    const int registered = registry.actionCount();
    // These controllers have no factories. They serve as two distinct addresses, to see which one
    // an action is bound to.
    AppController first(nullptr, nullptr);
    AppController second(nullptr, nullptr);
    AbstractActionObject *action = registry.createAction(ACT_APPINIT, &first);
    QVERIFY(action);
    // A second lookup gives the same object and rebinds it to the controller passed last. One
    // registry can therefore not serve two controllers at once.
    QCOMPARE(registry.createAction(ACT_APPINIT, &second), action);
    QCOMPARE(action->controller(), &second);
    QCOMPARE(action->dataClasses(), &table);
    QCOMPARE(action->agentAdapter(), &agent);
    QCOMPARE(action->searchAdapter(), &search);
    // Near misses of ACT_APPINIT: other case, an added underscore and a missing last letter. The
    // lookup must be exact.
    QVERIFY(!registry.createAction(QLatin1String("act_appinit"), &first));
    QVERIFY(!registry.createAction(QLatin1String("ACT_APP_INIT"), &first));
    QVERIFY(!registry.createAction(QLatin1String("ACT_APPINI"), &first));
    QVERIFY(!registry.createAction(QLatin1String("ACT_NO_SUCH_ACTION"), &first));
    // The start-up, logon and top-page actions, and the rows each screen adds.
    QVERIFY(registry.actionCount() >= 15);
    // Lookups neither add nor drop actions.
    QCOMPARE(registry.actionCount(), registered);
    delete action; // handed out: the caller's to delete

    // A registry built without table and adapters holds no actions, not even the start-up ones.
    AppActionFactory empty;
    QVERIFY(!empty.createAction(ACT_APPINIT, &first));
}

void tst_AppFramework::registryHoldsEveryAction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // One test row per table entry, named after the action, so a failure shows directly which one
    // is missing or has the wrong class.
    for (const RegisteredAction &row : REGISTERED_ACTIONS)
        QTest::newRow(row.name) << row.name << row.className;
}

void tst_AppFramework::registryHoldsEveryAction()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    DataClassController table;
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    AppActionFactory registry(&table, &agent, &search);
    AppController controller(nullptr, nullptr);
    // A QLatin1String only points at its characters, so the bytes are held in a variable that
    // lasts beyond the lookup.
    const QByteArray bytes = name.toLatin1();
    // The handed-out action is the test's to delete. Declared after the registry, it is destroyed
    // first.
    std::unique_ptr<AbstractActionObject> action(
        registry.createAction(QLatin1String(bytes.constData(), bytes.size()), &controller));
    QVERIFY2(action, qPrintable(name + QStringLiteral(" is not registered")));
    // The class is read from the meta object and compared as text, so this test needs none of the
    // action headers.
    QCOMPARE(QString::fromLatin1(action->metaObject()->className()), className);
    QCOMPARE(QString(action->name()), name);
    QCOMPARE(action->controller(), &controller);
}

void tst_AppFramework::registryHoldsNothingElse()
{
    DataClassController table;
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    AppActionFactory registry(&table, &agent, &search);
    AppController controller(nullptr, nullptr);
    // Handed out, so ours to delete.
    std::vector<std::unique_ptr<AbstractActionObject>> found;
    // Collects addresses: if two names led to one object, this set would be smaller than found.
    QSet<AbstractActionObject *> distinct;
    for (const RegisteredAction &row : REGISTERED_ACTIONS) {
        AbstractActionObject *action = registry.createAction(QLatin1String(row.name), &controller);
        // A missing name is reported by registryHoldsEveryAction(), so it is skipped here. The
        // counts below then speak of extra or shared objects alone.
        if (!action)
            continue;
        found.emplace_back(action);
        distinct.insert(action);
    }
    // Each name has its own object, and no action is registered that the
    // table does not list.
    QCOMPARE(distinct.size(), int(found.size()));
    // Handing actions out does not lower actionCount(), so it can be compared after the loop. One
    // registered action without a row would make it larger than found by one.
    QCOMPARE(registry.actionCount(), int(found.size()));
}

void tst_AppFramework::registryDestructionDisconnectsTheSearchAdapter()
{
    FakeAgent agentSide;
    QVERIFY(agentSide.listenLocal(SERVER));
    FakeAgent searchSide;
    QVERIFY(searchSide.listenLocal(SEARCH_SERVER));
    // The agent side alone gets an answer, as the search connection is expected to be gone before
    // it is asked.
    agentSide.queue(FakeAgent::answer(0, {1}));
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    QCOMPARE(agent.connectToServer(QString(), 0, SERVER, 5000), 0);
    QCOMPARE(search.connectToServer(QString(), 0, SEARCH_SERVER, 5000), 0);
    // Nothing is looked up in between: the destructor by itself disconnects the search adapter and
    // leaves the agent adapter connected.
    delete new AppActionFactory(nullptr, &agent, &search);
    QList<QVariant> reply;
    QCOMPARE(search.dataToUIServer(0, {}, reply), 3);
    // A success here shows that the agent connection is still working, not merely that its object
    // exists.
    QCOMPARE(agent.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(reply, QList<QVariant>{1});
}

void tst_AppFramework::namesOutliveTheCallersBytes()
{
    DataClassController table;
    table.init();
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    AppController controller(views, new AppActionFactory(&table, &agent, &search));

    // The name reaches the controller as a view on a temporary copy, as the
    // view's transmitter sends it.
    auto *bytes = new QByteArray("ACT_GETDATA");
    EventData request;
    request.target = QStringLiteral("SCREEN_ID_AGENT_LIST");
    AbstractAppData payload(ConvertUtils().convToVariant(request));
    QVERIFY(
        send(QLatin1String(bytes->constData(), bytes->size()), EVT_ID_RUN, &payload, &controller));
    // Overwritten before being freed, because released memory may keep its old content. An action
    // still pointing at these bytes would then be likely to show x's instead of passing by luck.
    bytes->fill('x');
    delete bytes;

    AbstractActionObject *action = controller.actions().value(QStringLiteral("ACT_GETDATA"));
    QVERIFY(action);
    QCOMPARE(QString(action->name()), QStringLiteral("ACT_GETDATA"));
    QVERIFY(send(ACT_GETDATA, EVT_ID_RUN, &payload, &controller));
    // The action uses its stored name as sender of later events, so a name that had not been
    // copied would surface here.
    QCOMPARE(views->commands.last().sender, QStringLiteral("ACT_GETDATA"));
}

// Expected texts have the form "command detail". connected tells whether the agent connection
// survives: it does for the errors that leave the user on the current screen, and not for those
// that go back to the agent list.
void tst_AppFramework::replyCheck_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<bool>("connected");
    const QStringList back{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
    auto popup = [](const char *id) { return QStringLiteral("CMD_ID_ERRORPOPUP %1").arg(id); };
    QTest::newRow("0") << 0 << QStringList{} << true;
    // The return to the agent list is expected first and the popup second, in the order in which
    // the reply check sends them.
    QTest::newRow("-1") << -1 << (back + QStringList{popup("24")}) << false;
    QTest::newRow("-2") << -2 << (back + QStringList{popup("21")}) << false;
    QTest::newRow("-3") << -3 << QStringList{popup("23")} << true;
    QTest::newRow("-4") << -4 << back << false;
    QTest::newRow("-5") << -5 << QStringList{popup("26")} << true;
    QTest::newRow("-6") << -6 << (back + QStringList{popup("10")}) << false;
    QTest::newRow("-7") << -7 << QStringList{popup("27")} << true;
    QTest::newRow("other") << -9 << (back + QStringList{popup("24")}) << false;
}

void tst_AppFramework::replyCheck()
{
    QFETCH(int, error);
    QFETCH(QStringList, view);
    QFETCH(bool, connected);

    AgentBehaviour behaviour;
    // The test sends the UPS count record, and answerRecord() takes the error for that one from
    // countError.
    behaviour.countError = error;
    FakeAgent agentSide;
    QVERIFY(agentSide.listenLocal(SERVER));
    // behaviour is captured by reference and declared before the fake agent, so it outlives the
    // responder that uses it.
    agentSide.setResponder([&behaviour](const QVariant &id, const QVariantList &list) {
        return answerRecord(&behaviour, id, list);
    });

    DataClassController table;
    table.init();
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    auto *registry = new TestActionFactory(&table, &agent, &search);
    AppController controller(views, registry);
    QCOMPARE(agent.connectToServer(QString(), 0, SERVER, 5000), 0);

    // Taken straight from the registry. The controller does not know the probe and will not delete
    // it, hence the delete at the end.
    AbstractActionObject *probe = registry->createAction(QLatin1String("ACT_PROBE"), &controller);
    DataClass *record = table.dataClassMap.value("DATA_ID_GET_UPS_CONNECTED_COUNT");
    CommandClass *command = record->commandMap.value("GET_UPS_CONNECTED_COUNT");
    // Differs from the 2 the agent answers, so the value found afterwards tells whether the reply
    // was written into the record.
    command->itemMap["ITEM_GET_UPS_CONNECTED_COUNT"] = 7;
    // True for error 0 and false otherwise. The reply check's verdict decides, since the exchange
    // itself succeeds in every row.
    QCOMPARE(probe->ExternalCommuCommonProc(record), error == 0);
    // Only an accepted reply reaches the record.
    QCOMPARE(command->itemMap.value("ITEM_GET_UPS_CONNECTED_COUNT").toInt(), error == 0 ? 2 : 7);

    QStringList seen;
    for (const Delivery &delivery : qAsConst(views->commands))
        seen << delivery.id + " " + delivery.detail;
    QCOMPARE(seen, view);
    QList<QVariant> reply;
    // Error 3 means that the adapter has no connection. With a live one the empty request gives
    // some other result, and which one does not matter here.
    QCOMPARE(agent.dataToUIServer(0, {}, reply) != 3, connected);
    delete probe;
}

void tst_AppFramework::transportFailureShowsPopupBeforeTheAgentList()
{
    DataClassController table;
    table.init();
    ExternalCommClientAdpter agent; // never connected: every exchange fails with 3
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    auto *registry = new TestActionFactory(&table, &agent, &search);
    AppController controller(views, registry);
    AbstractActionObject *probe = registry->createAction(QLatin1String("ACT_PROBE"), &controller);
    // The exchange fails before there is a reply, so the reply check has nothing to judge and the
    // base class informs the user itself.
    QVERIFY(!probe->updateUPSList());
    QCOMPARE(views->commands.size(), 2);
    // Popup first and agent list second, the reverse of the reply check's order. Code that depends
    // on the sequence has to treat the two kinds of failure separately.
    QCOMPARE(views->commands.at(0).id + " " + views->commands.at(0).detail,
             QStringLiteral("CMD_ID_ERRORPOPUP 22"));
    QCOMPARE(views->commands.at(1).id + " " + views->commands.at(1).detail,
             QStringLiteral("CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"));
    // The probe's own name as sender confirms that the event came from the base class. The fake
    // reply check would have signed with ACT_SOCKETERROR_CHECK.
    QCOMPARE(views->commands.at(1).sender, QStringLiteral("ACT_PROBE"));
    delete probe;
}

// Before a request is passed on, the UPS count is read again if the last reading is more than
// about 5 s old, and the view is told only when the number changed. The clock is simulated, so the
// test steps through these periods without waiting.
void tst_AppFramework::upsCountRule()
{
    AgentBehaviour behaviour;
    FakeAgent agentSide;
    QVERIFY(agentSide.listenLocal(SERVER));
    agentSide.setResponder([&behaviour](const QVariant &id, const QVariantList &list) {
        return answerRecord(&behaviour, id, list);
    });
    DataClassController table;
    table.init();
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    auto *registry = new TestActionFactory(&table, &agent, &search);
    AppController controller(views, registry);
    QCOMPARE(agent.connectToServer(QString(), 0, SERVER, 5000), 0);
    AbstractActionObject *probe = registry->createAction(QLatin1String("ACT_PROBE"), &controller);
    qint64 now = 100000;
    // The period starts to count from here, at 100000. The lambda reads now by reference, so each
    // later addition moves the action's clock.
    probe->setClock([&now] { return now; });

    // Built from the UPS list entry, so the fake agent counts it under otherRequests, apart from
    // the count readings.
    const ExternalCommunicationDataClass request(*table.dataClassMap.value("DATA_ID_UPS_LIST"));
    auto exchange = [&] {
        QList<QVariant> reply;
        // Both conditions are needed: the call can return 0 with an empty reply when the count was
        // refused, as failedUpsCountSendsNoRequest() shows.
        return probe->dataToUIServerWithUPSCheck(0, {QVariant::fromValue(request)}, reply) == 0 &&
               reply.size() == 1;
    };
    auto upsUpdates = [&] {
        int count = 0;
        // The comparison adds 1 for each matching command and 0 for others, such as view changes.
        for (const Delivery &delivery : qAsConst(views->commands))
            count += delivery.id == QLatin1String("CMD_ID_UPS_UPDATE");
        return count;
    };

    now += 3000;
    // 3 s after the start no count is due, and the request goes out by itself.
    QVERIFY(exchange());
    QCOMPARE(behaviour.countRequests, 0);
    now += 3000; // 6 s after the start: the count is read first
    QVERIFY(exchange());
    QCOMPARE(behaviour.countRequests, 1);
    QCOMPARE(upsUpdates(), 1); // from -1 to 2
    now += 3000;
    // 9 s after the start, but 3 s after the last reading: the period runs from the reading, not
    // from the start.
    QVERIFY(exchange());
    QCOMPARE(behaviour.countRequests, 1);
    now += 3000; // same count: read, but the view is not told
    QVERIFY(exchange());
    QCOMPARE(behaviour.countRequests, 2);
    QCOMPARE(upsUpdates(), 1);
    behaviour.upsCount = 3;
    // Just over 5 s, so the count is read and the step from 2 to 3 reaches the view as the second
    // update.
    now += 5001;
    QVERIFY(exchange());
    QCOMPARE(upsUpdates(), 2);
    // Each of the five exchanges sent its own request, with or without a count before it.
    QCOMPARE(behaviour.otherRequests, 5);
    delete probe;
}

void tst_AppFramework::failedUpsCountSendsNoRequest()
{
    // The count is answered "logged out": the reply check has shown its
    // popup and returned to the agent list; the request is not sent, and no
    // second popup follows.
    AgentBehaviour behaviour;
    behaviour.countError = -2;
    FakeAgent agentSide;
    QVERIFY(agentSide.listenLocal(SERVER));
    agentSide.setResponder([&behaviour](const QVariant &id, const QVariantList &list) {
        return answerRecord(&behaviour, id, list);
    });
    DataClassController table;
    table.init();
    ExternalCommClientAdpter agent;
    ExternalCommClientAdpter search;
    auto *views = new FakeViewFactory;
    auto *registry = new TestActionFactory(&table, &agent, &search);
    AppController controller(views, registry);
    QCOMPARE(agent.connectToServer(QString(), 0, SERVER, 5000), 0);
    AbstractActionObject *probe = registry->createAction(QLatin1String("ACT_PROBE"), &controller);
    // setClock() sees time 0 and the request comes at 6000, so a count is due before it.
    qint64 now = 0;
    probe->setClock([&now] { return now; });
    now = 6000;

    const ExternalCommunicationDataClass request(*table.dataClassMap.value("DATA_ID_UPS_LIST"));
    QList<QVariant> reply;
    // The result is 0 although nothing was sent. A caller must therefore also look at the reply
    // list, which stays empty, before taking the request as answered.
    QCOMPARE(probe->dataToUIServerWithUPSCheck(0, {QVariant::fromValue(request)}, reply), 0);
    QVERIFY(reply.isEmpty());
    QCOMPARE(behaviour.countRequests, 1);
    // Together with the one count request this proves that the exchange stopped after the refused
    // count.
    QCOMPARE(behaviour.otherRequests, 0);
    QStringList seen;
    for (const Delivery &delivery : qAsConst(views->commands))
        seen << delivery.id + " " + delivery.detail;
    // Both entries come from the reply check for -2. A further popup from the caller would appear
    // as a third.
    QCOMPARE(seen, (QStringList{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST", "CMD_ID_ERRORPOPUP 21"}));
    delete probe;
}

void tst_AppFramework::closingDisconnectsBothAdapters()
{
    FakeAgent agentSide;
    QVERIFY(agentSide.listenLocal(SERVER));
    FakeAgent searchSide;
    QVERIFY(searchSide.listenLocal(SEARCH_SERVER));
    // On the heap, because deleting it is the closing step under test.
    auto *main = new MainApplication;
    main->init();
    QVERIFY(main->controller());
    // The adapters are connected by the test itself, after init() has built the controller around
    // them.
    QCOMPARE(main->agentAdapter().connectToServer(QString(), 0, SERVER, 5000), 0);
    QCOMPARE(main->searchAdapter().connectToServer(QString(), 0, SEARCH_SERVER, 5000), 0);
    // Waits until both fakes have accepted their connection. Otherwise the application could be
    // gone before they had noticed it, and the closed counts would not be meaningful.
    QTRY_COMPARE_WITH_TIMEOUT(agentSide.accepted() + searchSide.accepted(), 2, 5000);
    delete main;
    // The fakes learn of the disconnect through the event loop, so the counts are polled for up to
    // 5 s instead of being read once.
    QTRY_COMPARE_WITH_TIMEOUT(agentSide.closed(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(searchSide.closed(), 1, 5000);
}

QTEST_GUILESS_MAIN(tst_AppFramework)
#include "tst_appframework.moc"
