/*
 * Creates the console's actions in advance and gives them out by name. The constructor walks
 * ACTION_TABLE and stores one object per name in actions; createAction finds the object, passes it
 * its name, the controller, the data classes and both adapters, and records it in handedOut. An
 * action is thus built once and set up only when it is asked for, and asking again for the same
 * name returns the same object. The destructor deletes the actions that were never given out and
 * leaves the others to those who received them.
 */
#include "AppActionFactory.h"

#include "AbstractActionObject.h"
#include "AppInitAction.h"
#include "ExternalCommClientAdpter.h"
#include "GetDataAction.h"
#include "SocketAction.h"
#include "admininfo/AdministratorInfoApplyAction.h"
#include "admininfo/AdministratorInfoCancelAction.h"
#include "admininfo/AdministratorInfoDspAction.h"
#include "agentlist/AgentListAgentSelectAction.h"
#include "agentlist/AgentListDspAction.h"
#include "agentlist/AgentListSettingAction.h"
#include "agentlist/AgentListUpdateDspAction.h"
#include "common/SocketErrorCheckAction.h"
#include "common/UPSListGetAction.h"
#include "comsetting/ComSettingAddPortAction.h"
#include "comsetting/ComSettingAddPortApplyAction.h"
#include "comsetting/ComSettingAddPortCancelAction.h"
#include "comsetting/ComSettingApplyAction.h"
#include "comsetting/ComSettingAutoAddAction.h"
#include "comsetting/ComSettingCancelAction.h"
#include "comsetting/ComSettingDefaultAction.h"
#include "comsetting/ComSettingDeleteAction.h"
#include "comsetting/ComSettingDspAction.h"
#include "comsetting/ComSettingSetComSearchTypeAction.h"
#include "datalog/DataLogDeleteAction.h"
#include "datalog/DataLogDspAction.h"
#include "datalog/DataLogEndAction.h"
#include "datalog/DataLogInitAction.h"
#include "datalog/DataLogOptionApplyAction.h"
#include "datalog/DataLogOptionCancelAction.h"
#include "datalog/DataLogOptionDefaultAction.h"
#include "datalog/DataLogOptionDspAction.h"
#include "datalog/DataLogPageAction.h"
#include "datalog/DataLogPdfAction.h"
#include "datalog/DataLogPeriodDateApplyAction.h"
#include "datalog/DataLogPeriodDateApplyErrorAction.h"
#include "datalog/DataLogSaveAction.h"
#include "datalog/DataLogUpsSelectAction.h"
#include "eventaction/EventActionApplyAction.h"
#include "eventaction/EventActionCancelAction.h"
#include "eventaction/EventActionDeleteAction.h"
#include "eventaction/EventActionDspAction.h"
#include "eventaction/EventActionModifyAction.h"
#include "eventaction/EventActionNewAction.h"
#include "eventlog/EventLogDeleteAction.h"
#include "eventlog/EventLogDspAction.h"
#include "eventlog/EventLogEndAction.h"
#include "eventlog/EventLogInitAction.h"
#include "eventlog/EventLogOptionApplyAction.h"
#include "eventlog/EventLogOptionCancelAction.h"
#include "eventlog/EventLogOptionDefaultAction.h"
#include "eventlog/EventLogOptionDspAction.h"
#include "eventlog/EventLogPageAction.h"
#include "eventlog/EventLogPdfAction.h"
#include "eventlog/EventLogPeriodDateApplyAction.h"
#include "eventlog/EventLogPeriodDateApplyErrorAction.h"
#include "eventlog/EventLogSaveAction.h"
#include "logchart/DataLogGrap1DspAction.h"
#include "logchart/EventLogGraph1DspAction.h"
#include "logchart/EventLogGraph2DspAction.h"
#include "login/KeepAliveAction.h"
#include "login/LoginAction.h"
#include "login/LogoffAction.h"
#include "manualoperate/ManualOperateBuzzerSettingAction.h"
#include "manualoperate/ManualOperateBuzzerTestAction.h"
#include "manualoperate/ManualOperateDspAction.h"
#include "manualoperate/ManualOperateExecSelfTestAction.h"
#include "manualoperate/ManualOperateOutputBStartAction.h"
#include "manualoperate/ManualOperateOutputBStopAction.h"
#include "manualoperate/ManualOperateOutputCStartAction.h"
#include "manualoperate/ManualOperateOutputCStopAction.h"
#include "manualoperate/ManualOperateShutdownDelayAction.h"
#include "manualoperate/ManualOperateUpdateDspAction.h"
#include "manualoperate/ManualOperateUpsSelectAction.h"
#include "schedule/ScheduleRegisterApplyAction.h"
#include "schedule/ScheduleRegisterCalendarDspAction.h"
#include "schedule/ScheduleRegisterCancelAction.h"
#include "schedule/ScheduleRegisterCheckAction.h"
#include "schedule/ScheduleRegisterDeleteAction.h"
#include "schedule/ScheduleRegisterDspAction.h"
#include "schedule/ScheduleRegisterModifyAction.h"
#include "schedule/ScheduleRegisterNewAction.h"
#include "schedule/ScheduleSettingApplyAction.h"
#include "schedule/ScheduleSettingCancelAction.h"
#include "schedule/ScheduleSettingDspAction.h"
#include "script/ListAction.h"
#include "script/ScriptSettingApplyAction.h"
#include "script/ScriptSettingCancelAction.h"
#include "script/ScriptSettingDeleteAction.h"
#include "script/ScriptSettingDspAction.h"
#include "script/ScriptSettingModifiyAction.h"
#include "script/ScriptSettingNewAction.h"
#include "script/ScriptSettingReplaceAction.h"
#include "script/ScriptSettingSimCancelAction.h"
#include "script/ScriptSettingSimResultUpdateAction.h"
#include "script/ScriptSettingTestAction.h"
#include "sendcommand/SendCommandApplyAction.h"
#include "sendcommand/SendCommandDspAction.h"
#include "sendcommand/SendCommandUpdateDspAction.h"
#include "shutdownparam/ShutdownOptionApplyAction.h"
#include "shutdownparam/ShutdownOptionCancelAction.h"
#include "shutdownparam/ShutdownOptionDspAction.h"
#include "shutdownparam/ShutdownParamApplyAction.h"
#include "shutdownparam/ShutdownParamCancelAction.h"
#include "shutdownparam/ShutdownParamDspAction.h"
#include "shutdownparam/ShutdownParamScriptListDspAction.h"
#include "syncsetting/SynchronizationSettingApplyAction.h"
#include "syncsetting/SynchronizationSettingCancelAction.h"
#include "syncsetting/SynchronizationSettingDspAction.h"
#include "systeminfo/SystemInfoDspAction.h"
#include "systeminfo/SystemInfoExportAction.h"
#include "systeminfo/SystemInfoImportAction.h"
#include "systeminfo/SystemInfoSaveAction.h"
#include "systeminfo/SystemInfoUpsSelectAction.h"
#include "toppage/TopPageInfoDspAction.h"
#include "toppage/TopPageInfoUpdateDspAction.h"
#include "upssetting/UpsSettingBatteryChangeDateApplyAction.h"
#include "upssetting/UpsSettingBatteryChangeDateCancelAction.h"
#include "upssetting/UpsSettingBatteryTestApplyAction.h"
#include "upssetting/UpsSettingBatteryTestCancelAction.h"
#include "upssetting/UpsSettingDspAction.h"
#include "upssetting/UpsSettingSensitivityApplyAction.h"
#include "upssetting/UpsSettingSensitivityCancelAction.h"
#include "upssetting/UpsSettingUpdateDspAction.h"
#include "upssetting/UpsSettingUpsSelectAction.h"
#include "upsstartup/UpsStartupSettingApply.h"
#include "upsstartup/UpsStartupSettingCancel.h"
#include "upsstartup/UpsStartupSettingDefault.h"
#include "upsstartup/UpsStartupSettingDspAction.h"
#include "upsstartup/UpsStartupSettingUpsSelectAction.h"
#include "useraccess/UserAccessAuthApply.h"
#include "useraccess/UserAccessAuthCancel.h"
#include "useraccess/UserAccessAuthDelete.h"
#include "useraccess/UserAccessAuthLog.h"
#include "useraccess/UserAccessAuthModify.h"
#include "useraccess/UserAccessAuthNew.h"
#include "useraccess/UserAccessAuthUi.h"
#include "useraccess/UserAccessRightsDspAction.h"
#include "versioninfo/VersionInfoDspAction.h"

namespace {

using Maker = AbstractActionObject *(*)();

// Turns a constructor into a plain function that fits Maker, so that classes of different types
// can stand in one table: make<LoginAction> is a function that creates a LoginAction and returns
// it as an AbstractActionObject pointer. A class used here must derive from AbstractActionObject
// and accept a null pointer as its only constructor argument; otherwise its row does not compile.
template <typename Action> AbstractActionObject *make()
{
    // The caller receives a bare pointer and has to look after it. Here that is the factory's
    // constructor, which stores it in actions, where it stays the factory's to delete until
    // createAction has given it out.
    return new Action(nullptr);
}

// One entry of ACTION_TABLE. A row holds only a name and a function, so the table itself creates
// no action; that happens when a factory calls maker. To add an action, include its header and add
// a row. A name should stand in one row only: a second insert under the same key in a Qt map or
// hash replaces the first pointer, and that action could then be neither found nor deleted.
struct ActionRow
{
    // The exact key that createAction compares, including case and underscores. The spellings
    // follow no single pattern, as ACT_EVENTLOG_PAGE beside ACT_EVENT_LOG_SAVE or
    // ACT_MANUAL_OPERATE_OUTPUT_B_STERT show, so a name has to be copied from here and not derived
    // from the class name. Changing a spelling here alone makes requests with the old one return
    // null.
    const char *name;
    // Called once for its row in each factory that is built from the table, not once per request.
    Maker maker;
};

// In the order of creation; the screens' actions join with their screens.
const ActionRow ACTION_TABLE[] = {
    {"ACT_APPINIT", make<AppInitAction>},
    {"ACT_GETDATA", make<GetDataAction>},
    {"ACT_SOCKET", make<SocketAction>},
    {"ACT_SOCKETERROR_CHECK", make<SocketErrorCheckAction>},
    {"ACT_KEEP_ALIVE", make<KeepAliveAction>},
    {"ACT_LOGIN", make<LoginAction>},
    {"ACT_LOGOFF", make<LogoffAction>},
    {"ACT_AGENTLIST_DSP", make<AgentListDspAction>},
    {"ACT_AGENTLIST_UPDATE_DSP", make<AgentListUpdateDspAction>},
    {"ACT_AGENTLIST_SETTING", make<AgentListSettingAction>},
    {"ACT_AGENTLIST_AGENTSELECT", make<AgentListAgentSelectAction>},
    {"ACT_VERSION_INFO_DSP", make<VersionInfoDspAction>},
    {"ACT_UPS_LIST_GET", make<UPSListGetAction>},
    {"ACT_TOPPAGEINFO_DSP", make<TopPageInfoDspAction>},
    {"ACT_TOPPAGEINFO_UPDATE_DSP", make<TopPageInfoUpdateDspAction>},
    {"ACT_MANUAL_OPERATE_DSP", make<ManualOperateDspAction>},
    {"ACT_MANUAL_OPERATE_UPS_SELECT", make<ManualOperateUpsSelectAction>},
    {"ACT_MANUAL_OPERATE_UPDATE_DSP", make<ManualOperateUpdateDspAction>},
    {"ACT_MANUAL_OPERATE_EXEC_SELF_TEST", make<ManualOperateExecSelfTestAction>},
    {"ACT_MANUAL_OPERATE_OUTPUT_B_STERT", make<ManualOperateOutputBStartAction>},
    {"ACT_MANUAL_OPERATE_OUTPUT_B_STOP", make<ManualOperateOutputBStopAction>},
    {"ACT_MANUAL_OPERATE_OUTPUT_C_STERT", make<ManualOperateOutputCStartAction>},
    {"ACT_MANUAL_OPERATE_OUTPUT_C_STOP", make<ManualOperateOutputCStopAction>},
    {"ACT_MANUAL_OPERATE_BUZZER_TEST", make<ManualOperateBuzzerTestAction>},
    {"ACT_MANUAL_OPERATE_SET_BUZZER", make<ManualOperateBuzzerSettingAction>},
    {"ACT_MANUAL_OPERATE_SHUTDOWN_DELAY", make<ManualOperateShutdownDelayAction>},
    {"ACT_UPS_SETTING_DSP", make<UpsSettingDspAction>},
    {"ACT_UPS_SETTING_UPS_SELECT", make<UpsSettingUpsSelectAction>},
    {"ACT_UPS_SETTING_UPDATE_DSP_ACTION", make<UpsSettingUpdateDspAction>},
    {"ACT_UPS_SETTING_BATTERY_TEST_APPLY", make<UpsSettingBatteryTestApplyAction>},
    {"ACT_UPS_SETTING_SENSITIVITY_APPLY", make<UpsSettingSensitivityApplyAction>},
    {"ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY", make<UpsSettingBatteryChangeDateApplyAction>},
    {"ACT_UPS_SETTING_BATTERY_TEST_CANCEL", make<UpsSettingBatteryTestCancelAction>},
    {"ACT_UPS_SETTING_SENSITIVITY_CANCEL", make<UpsSettingSensitivityCancelAction>},
    {"ACT_UPS_SETTING_BATTERY_CHANGE_DATE_CANCEL", make<UpsSettingBatteryChangeDateCancelAction>},
    {"ACT_UPS_STARTUP_SETTING_DSP", make<UpsStartupSettingDspAction>},
    {"ACT_UPS_STARTUP_SETTING_UPS_SELECT", make<UpsStartupSettingUpsSelectAction>},
    {"ACT_UPS_STARTUP_SETTING_DEFAULT", make<UpsStartupSettingDefault>},
    {"ACT_UPS_STARTUP_SETTING_APPLY", make<UpsStartupSettingApply>},
    {"ACT_UPS_STARTUP_SETTING_CANCEL", make<UpsStartupSettingCancel>},
    {"ACT_COMMAND_SEND_DSP", make<SendCommandDspAction>},
    {"ACT_COMMAND_SEND_APPLY", make<SendCommandApplyAction>},
    {"ACT_SEND_COMMAND_UPDATE_DSP_ACTION", make<SendCommandUpdateDspAction>},
    {"ACT_SYSTEM_INFO_DSP", make<SystemInfoDspAction>},
    {"ACT_SYSTEM_INFO_UPS_SELECT", make<SystemInfoUpsSelectAction>},
    {"ACT_SYSTEM_INFO_SAVE", make<SystemInfoSaveAction>},
    {"ACT_SYSTEM_INFO_EXPORT", make<SystemInfoExportAction>},
    {"ACT_SYSTEM_INFO_IMPORT", make<SystemInfoImportAction>},
    {"ACT_ADMINISTRATOR_INFO_DSP", make<AdministratorInfoDspAction>},
    {"ACT_ADMINISTRATOR_INFO_APPLY", make<AdministratorInfoApplyAction>},
    {"ACT_ADMINISTRATOR_INFO_CANCEL", make<AdministratorInfoCancelAction>},
    {"ACT_COMMUNICATION_SETTINGS_DSP", make<ComSettingDspAction>},
    {"ACT_COM_SETTING_DEFAULT", make<ComSettingDefaultAction>},
    {"ACT_COM_SETTING_APPLY", make<ComSettingApplyAction>},
    {"ACT_COM_SETTING_CANCEL", make<ComSettingCancelAction>},
    {"ACT_COM_SETTING_ADD_PORT", make<ComSettingAddPortAction>},
    {"ACT_COM_SETTING_ADD_PORT_APPLY", make<ComSettingAddPortApplyAction>},
    {"ACT_COM_SETTING_ADD_PORT_CANCEL", make<ComSettingAddPortCancelAction>},
    {"ACT_COM_SETTING_AUTO_ADD", make<ComSettingAutoAddAction>},
    {"ACT_COM_SETTING_DELETE", make<ComSettingDeleteAction>},
    {"ACT_COMSETTING_SEARCH_TYPE", make<ComSettingSetComSearchTypeAction>},
    {"ACT_SYNCHRONIZATION_SETTING_DSP", make<SynchronizationSettingDspAction>},
    {"ACT_SYNCHRONIZATION_SETTING_APPLY", make<SynchronizationSettingApplyAction>},
    {"ACT_SYNCHRONIZATION_SETTING_CANCEL", make<SynchronizationSettingCancelAction>},
    {"ACT_USER_ACCESS_RIGHTS_SETTING_DSP", make<UserAccessRightsDspAction>},
    {"ACT_USER_ACCESS_AUTH_NEW", make<UserAccessAuthNew>},
    {"ACT_USER_ACCESS_AUTH_MODIFY", make<UserAccessAuthModify>},
    {"ACT_USER_ACCESS_AUTH_DELETE", make<UserAccessAuthDelete>},
    {"ACT_USER_ACCESS_AUTH_APPLY", make<UserAccessAuthApply>},
    {"ACT_USER_ACCESS_AUTH_CANCEL", make<UserAccessAuthCancel>},
    {"ACT_USER_ACCESS_AUTH_UI", make<UserAccessAuthUi>},
    {"ACT_USER_ACCESS_AUTH_LOG", make<UserAccessAuthLog>},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_DSP", make<ShutdownParamDspAction>},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", make<ShutdownParamApplyAction>},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", make<ShutdownParamCancelAction>},
    {"ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", make<ShutdownParamScriptListDspAction>},
    {"ACT_SCHEDULE_SETTING_DSP", make<ScheduleSettingDspAction>},
    {"ACT_SCHEDULE_SETTING_APPLY", make<ScheduleSettingApplyAction>},
    {"ACT_SCHEDULE_SETTING_CANCEL", make<ScheduleSettingCancelAction>},
    {"ACT_SCHEDULE_REGISTER_DSP", make<ScheduleRegisterDspAction>},
    {"ACT_SCHEDULE_REGISTER_NEW", make<ScheduleRegisterNewAction>},
    {"ACT_SCHEDULE_REGISTER_MODIFY", make<ScheduleRegisterModifyAction>},
    {"ACT_SCHEDULE_REGISTER_CHECK", make<ScheduleRegisterCheckAction>},
    {"ACT_SCHEDULE_REGISTER_APPLY", make<ScheduleRegisterApplyAction>},
    {"ACT_SCHEDULE_REGISTER_DELETE", make<ScheduleRegisterDeleteAction>},
    {"ACT_SCHEDULE_REGISTER_CANCEL", make<ScheduleRegisterCancelAction>},
    {"ACT_SCHEDULE_REGISTER_CALENDAR_DSP", make<ScheduleRegisterCalendarDspAction>},
    {"ACT_OPTION_SETTING_DSP", make<ShutdownOptionDspAction>},
    {"ACT_OPTION_SETTING_APPLY", make<ShutdownOptionApplyAction>},
    {"ACT_OPTION_SETTING_CANCEL", make<ShutdownOptionCancelAction>},
    {"ACT_ACTION_SETTING_DSP", make<EventActionDspAction>},
    {"ACT_EVENT_ACTION_NEW", make<EventActionNewAction>},
    {"ACT_EVENT_ACTION_MODIFY", make<EventActionModifyAction>},
    {"ACT_EVENT_ACTION_DELETE", make<EventActionDeleteAction>},
    {"ACT_EVENT_ACTION_APPLY", make<EventActionApplyAction>},
    {"ACT_EVENT_ACTION_CANCEL", make<EventActionCancelAction>},
    {"ACT_LIST", make<ListAction>},
    {"ACT_SCRIPT_SETTING_DSP", make<ScriptSettingDspAction>},
    {"ACT_SCRIPT_SETTING_MODIFY", make<ScriptSettingModifiyAction>},
    {"ACT_SCRIPT_SETTING_NEW", make<ScriptSettingNewAction>},
    {"ACT_SCRIPT_SETTING_DELETE", make<ScriptSettingDeleteAction>},
    {"ACT_SCRIPT_SETTING_CANCEL", make<ScriptSettingCancelAction>},
    {"ACT_SCRIPT_SETTING_APPLY", make<ScriptSettingApplyAction>},
    {"ACT_SCRIPT_SETTING_TEST", make<ScriptSettingTestAction>},
    {"ACT_SCRIPT_SETTING_REPLACE", make<ScriptSettingReplaceAction>},
    {"ACT_SCRIPT_SETTING_SIM_RESULT_UPDATE", make<ScriptSettingSimResultUpdateAction>},
    {"ACT_SCRIPT_SETTING_SIM_CANCEL", make<ScriptSettingSimCancelAction>},
    {"ACT_EVENT_LOG_DSP", make<EventLogDspAction>},
    {"ACT_EVENT_LOG_INIT", make<EventLogInitAction>},
    {"ACT_EVENT_LOG_END", make<EventLogEndAction>},
    {"ACT_EVENT_LOG_PERIOD_DATE_APPLY", make<EventLogPeriodDateApplyAction>},
    {"ACT_EVENT_LOG_PERIOD_DATE_APPLY_ERROR", make<EventLogPeriodDateApplyErrorAction>},
    {"ACT_EVENTLOG_PAGE", make<EventLogPageAction>},
    {"ACT_EVENT_LOG_SAVE", make<EventLogSaveAction>},
    {"ACT_EVENT_LOG_PDF", make<EventLogPdfAction>},
    {"ACT_EVENT_LOG_DELETE", make<EventLogDeleteAction>},
    {"ACT_EVENT_LOG_OPTION_DSP", make<EventLogOptionDspAction>},
    {"ACT_EVENT_LOG_OPTION_APPLY", make<EventLogOptionApplyAction>},
    {"ACT_EVENT_LOG_OPTION_CANCEL", make<EventLogOptionCancelAction>},
    {"ACT_EVENT_LOG_OPTION_DEFAULT", make<EventLogOptionDefaultAction>},
    {"ACT_DATA_LOG_DSP", make<DataLogDspAction>},
    {"ACT_DATA_LOG_INIT", make<DataLogInitAction>},
    {"ACT_DATA_LOG_END", make<DataLogEndAction>},
    {"ACT_DATA_LOG_PERIOD_DATE_APPLY", make<DataLogPeriodDateApplyAction>},
    {"ACT_DATA_LOG_PERIOD_DATE_APPLY_ERROR", make<DataLogPeriodDateApplyErrorAction>},
    {"ACT_DATA_LOG_PAGE", make<DataLogPageAction>},
    {"ACT_DATA_LOG_UPS_SELECT", make<DataLogUpsSelectAction>},
    {"ACT_DATA_LOG_SAVE", make<DataLogSaveAction>},
    {"ACT_DATA_LOG_PDF", make<DataLogPdfAction>},
    {"ACT_DATA_LOG_DELETE", make<DataLogDeleteAction>},
    {"ACT_DATA_LOG_OPTION_DSP", make<DataLogOptionDspAction>},
    {"ACT_DATA_LOG_OPTION_APPLY", make<DataLogOptionApplyAction>},
    {"ACT_DATA_LOG_OPTION_CANCEL", make<DataLogOptionCancelAction>},
    {"ACT_DATA_LOG_OPTION_DEFAULT", make<DataLogOptionDefaultAction>},
    // The log charts' data.
    {"ACT_EVENT_LOG_GRAPH1_DSP", make<EventLogGraph1DspAction>},
    {"ACT_EVENT_LOG_GRAPH2_DSP", make<EventLogGraph2DspAction>},
    {"ACT_DATA_LOG_GRAPH1_DSP", make<DataLogGrap1DspAction>},
};

} // namespace

// Does not walk ACTION_TABLE, so it creates none of the actions listed there. Use the constructor
// with the data classes and adapters for a factory that is to serve those names.
AppActionFactory::AppActionFactory(QObject *parent) : AbstractActionFactory(parent) {}

// Creates all the table's actions at once, so the constructors of all action classes run here,
// before anything has been requested. The data classes and adapters are only stored at this point;
// the actions do not see them until createAction passes them on. They must therefore stay valid
// for as long as actions are requested, and the search adapter is used once more in the
// destructor.
AppActionFactory::AppActionFactory(DataClassController *dataClasses,
                                   ExternalCommClientAdpter *agentAdapter,
                                   ExternalCommClientAdpter *searchAdapter, QObject *parent)
    : AbstractActionFactory(parent), m_agentAdapter(agentAdapter), m_searchAdapter(searchAdapter),
      m_dataClasses(dataClasses)
{
    // Runs in table order, so AppInitAction is created first and DataLogGrap1DspAction last. The
    // name is copied into a QByteArray, which becomes the key under which createAction looks and
    // whose text it later passes to the action.
    for (const ActionRow &row : ACTION_TABLE)
        actions.insert(QByteArray(row.name), row.maker());
}

// Ends the search connection first and then frees what still belongs to the factory. Neither the
// adapters nor the data classes are deleted here, so their lifetime is the business of whoever
// passed them in.
AppActionFactory::~AppActionFactory()
{
    // Only the search adapter is disconnected; the agent adapter is left as it is, so a connection
    // on it is not ended by this destructor. The check allows for a factory that has no search
    // adapter.
    if (m_searchAdapter)
        m_searchAdapter->disconnectFromServer();
    // qAsConst makes the loop use the const iterators, so a shared Qt container is not copied just
    // to be read.
    for (AbstractActionObject *action : qAsConst(actions)) {
        // An action that createAction has returned may be in use or already deleted by its
        // receiver, so deleting it here could free it twice. If only ACT_LOGIN was ever requested,
        // the LoginAction is left alone and the actions of all other rows are deleted. The test
        // compares the pointer alone and does not touch the object, so it works even when the
        // receiver has deleted the action.
        if (!handedOut.contains(action))
            delete action;
    }
    // After the loop the map still holds pointers to deleted actions. Emptying it keeps whatever
    // runs later in the destruction from finding them. For the actions that were given out, only
    // the entry goes, not the object.
    actions.clear();
}

// Despite its name this creates no object: it looks up the one built by the constructor and
// prepares it for the given controller. A second call with the same name runs initParam again on
// the same object, with the controller of that call, so two callers asking for one name share one
// action. Since the map keeps its pointer after the action has been given out, a receiver must not
// delete the action while the same name may still be requested.
AbstractActionObject *AppActionFactory::createAction(QLatin1String name,
                                                     InterfaceAppController *controller)
{
    // A QLatin1String need not end with a zero byte, so its size is passed along: a view of the
    // first 9 characters of a longer text starting with ACT_LOGIN finds exactly ACT_LOGIN.
    // constFind adds no entry for an unknown name, which operator[] on a non-const map would do.
    const auto found = actions.constFind(QByteArray(name.data(), name.size()));
    // An unknown name changes nothing in the factory and yields null, so the caller has to check
    // the result before using it.
    if (found == actions.constEnd())
        return nullptr;
    // Refers to the key stored in the map and not to the caller's text. The view passed to
    // initParam below does not own its characters; taken from the caller it could dangle as soon
    // as this call has returned, whereas the stored key lasts until the destructor clears the map.
    const QByteArray &ownName = found.key();
    // Done on every request and before the action is returned, so the receiver gets it with its
    // surroundings already set. The adapters and data classes are the same for every action of
    // this factory; only the name and the controller differ between calls.
    found.value()->initParam(QLatin1String(ownName.constData(), ownName.size()), controller,
                             m_dataClasses, m_agentAdapter, m_searchAdapter);
    // From here on the destructor leaves this action alone. Recording it again on a later request
    // changes nothing. Because it comes after initParam, an action whose preparation threw an
    // exception on its first request would still belong to the factory.
    handedOut.insert(found.value());
    return found.value();
}
