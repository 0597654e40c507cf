/*
 * Checks that the registry of reply converters is complete and wired to the right classes. One
 * test compares the registry with a fixed table of command and class names, in both directions.
 * The other two start from what the program can send, namely the rows of the data dictionary and
 * the transfer routes, and look up a converter for each name. No reply text is converted here; the
 * tests only look objects up and inspect them. A new command therefore needs a row in the table
 * below and a change to the two totals in the first test.
 */
#include "AbstractConvertCommand.h"
#include "ConvertUIData.h"
#include "DataDictionaryTable.h"
#include "TransferRoutes.h"

#include <QSet>
#include <QtTest>

namespace {

// Pairs a command name with the class expected to read its reply. Both members point at string
// literals, so the rows need no ownership or cleanup.
struct Registration
{
    // Serves as the lookup key and again as the failure message, so a failing check names the
    // command at fault.
    const char *command;
    // Must match the name in the class's meta-object letter for letter. The spelling is not
    // uniform: GET_SEARCH_EVENTLOG expects "EventLog" in the class name and END_SEARCH_EVENTLOG
    // expects "Eventlog".
    const char *converterClass;
};

// Every command whose replies are converted, with the class that reads them.
const Registration registrations[] = {
    {"LOGIN_AGENT", "ConvertLoginAgentRes"},
    {"GET_AGENT_LIST", "ConvertGetAgentListRes"},
    {"SEARCH_AGENT", "ConvertSearchAgentRes"},
    {"GET_UPS_LIST", "ConvertGetUpsListRes"},
    {"GET_SHUTDOWN_PARAM", "ConvertGetShutdownParamRes"},
    {"SET_SHUTDOWN_PARAM", "ConvertSetShutdownParamRes"},
    {"GET_SHUTDOWN_OPTION", "ConvertGetShutdownOptionRes"},
    {"SET_SHUTDOWN_OPTION", "ConvertSetShutdownOptionRes"},
    {"SET_SCRIPT_SETTING", "ConvertSetScriptSettingRes"},
    {"DELETE_SCRIPT_SETTING", "ConvertDeleteScriptSettingRes"},
    {"SWAP_SCRIPT_SETTING_PRIORITY", "ConvertSwapScriptSettingPriorityRes"},
    {"GET_SCHEDULE_LIST", "ConvertGetScheduleListRes"},
    {"GET_SCHEDULE", "ConvertGetScheduleRes"},
    {"CHECK_SCHEDULE", "ConvertCheckScheduleRes"},
    {"SET_SCHEDULE", "ConvertSetScheduleRes"},
    {"ERASE_SCHEDULE", "ConvertEraseScheduleRes"},
    {"SEARCH_SCHEDULE", "ConvertSearchScheduleRes"},
    {"GET_SCHEDULE_SHUTWARN", "ConvertGetScheduleShutwarnRes"},
    {"GET_SCHEDULE_DEFAULT_SHUTWARN", "ConvertGetScheduleDefaultShutwarnRes"},
    {"SET_SCHEDULE_SHUTWARN", "ConvertSetScheduleShutwarnRes"},
    {"GET_EVENT_ACTION_LIST", "ConvertGetEventActionListRes"},
    {"GET_EVENT_ACTION", "ConvertGetEventActionRes"},
    {"SET_EVENT_ACTION", "ConvertSetEventActionRes"},
    {"SET_UPS_REBOOT_INFO", "ConvertSetUpsRebootInfoRes"},
    {"SET_UPS_OUTPUT_DELAY_TIME_INFO", "ConvertSetUpsOutputDelayTimeInfoRes"},
    {"SET_UPS_COLD_START_INFO", "ConvertSetUpsColdStartInfoRes"},
    {"GET_AUTO_BATTERY_TEST", "ConvertGetAutoBatteryTestRes"},
    {"GET_BATTERY_CHANGE_INFO", "ConvertGetBatteryChangeInfoRes"},
    {"SET_UPS_BATTERY_CHANGE_INFO", "ConvertSetUpsBatteryChangeInfoRes"},
    {"SET_UPS_BATTERY_TEST", "ConvertSetUpsBatteryTestRes"},
    {"SET_UPS_SENSITIVITY", "ConvertSetUpsSensitivityRes"},
    {"GET_AUTO_BATTERY_TEST_GRAYOUT", "ConvertGetAutoBatteryTestGrayoutRes"},
    {"GET_NETWORKPORT", "ConvertGetNetworkPortRes"},
    {"GET_UPDATEDATA_INTERVAL", "ConvertGetUpdateDataIntervalRes"},
    {"GET_LOGON_TIMEOUT", "ConvertGetLogonTimeoutRes"},
    {"SET_BUZZER", "ConvertSetBuzzerRes"},
    {"EXEC_BUZZER_TEST", "ConvertExecBuzzerTestRes"},
    {"SEND_UPS_RAW_COMMAND", "ConvertSendUpsRawCommandRes"},
    {"GET_USER_PERMISSION_LIST", "ConvertGetUserPermissionListRes"},
    {"DELETE_USER_PERMISSION_INFO", "ConvertDeleteUserPermissionInfoRes"},
    {"GET_USER_PERMISSION_INFO", "ConvertGetUserPermissionInfoRes"},
    {"SET_USER_PERMISSION_INFO", "ConvertSetUserPermissionInfoRes"},
    {"SET_SETTING_SYNC_PRIORITY", "ConvertSetSyncPriorityRes"},
    {"SAVE_SYSTEM_INFO", "ConvertSaveSystemInfoRes"},
    {"IMPORT_SYSTEM_INFO", "ConvertImportSystemInfoRes"},
    {"EXPORT_SYSTEM_INFO", "ConvertExportSystemInfoRes"},
    {"SET_ADMIN_INFO", "ConvertSetAdminInfoRes"},
    {"LOGOUT_AGENT", "ConvertLogoutAgentRes"},
    {"EXEC_USER_SHUTDOWN", "ConvertExecUserShutdownRes"},
    {"GET_UPS_STATUS", "ConvertGetUpsStatusRes"},
    {"GET_UPS_STATUS_GRAPH_BORDER", "ConvertGetUpsStatusGraphBorderRes"},
    {"GET_SELECTED_SENSITIVITY", "ConvertGetSelectedSensitivityRes"},
    {"GET_UPS_SENSITIVITY_LIST", "ConvertGetUpsSensitivityListRes"},
    {"GET_BATTERY_INFO", "ConvertGetBatteryInfoRes"},
    {"GET_UPS_COLD_START_GRAYOUT", "ConvertGetUpsColdStartGrayoutRes"},
    {"GET_UPS_COLD_START_INFO", "ConvertGetUpsColdStartInfoRes"},
    {"GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT", "ConvertGetUpsOutputDelayTimeGrayoutRes"},
    {"GET_UPS_OUTPUT_DELAY_TIME_INFO", "ConvertGetUpsOutputDelayTimeInfoRes"},
    {"GET_UPS_REBOOT_GRAYOUT", "ConvertGetUpsRebootGrayoutRes"},
    {"GET_UPS_REBOOT_INFO", "ConvertGetUpsRebootInfoRes"},
    {"GET_SHUTDOWN_PARAM_GRAYOUT", "ConvertGetShutdownParamGrayoutRes"},
    {"GET_ENABLED_UPS_BUZZER", "ConvertGetEnabledUPSBuzzerRes"},
    {"GET_OUTPUT_B_STATE", "ConvertGetOutputBStateRes"},
    {"GET_OUTPUT_C_STATE", "ConvertGetOutputCStateRes"},
    {"START_OUTPUT_B_CONTROL", "ConvertStartOutputBRes"},
    {"START_OUTPUT_C_CONTROL", "ConvertStartOutputCRes"},
    {"STOP_OUTPUT_B_CONTROL", "ConvertStopOutputBRes"},
    {"STOP_OUTPUT_C_CONTROL", "ConvertStopOutputCRes"},
    {"GET_SETTING_SYNC_PRIORITY", "ConvertGetSyncPriorityRes"},
    {"GET_USER_PERMISSION_UI_INFO", "ConvertGetUserPermissionUiInfoRes"},
    {"GET_ADMIN_INFO", "ConvertGetAdminInfoRes"},
    {"GET_SYSTEM_PC_INFO", "ConvertGetSystemPcInfoRes"},
    {"GET_SYSTEM_UPS_INFO", "ConvertGetSystemUpsInfoRes"},
    {"GET_HYPERV_SERVICE_INSTALLED", "ConvertGetHypervServiceInstalledRes"},
    {"GET_OSSHUTDOWNMODE_GRAYOUT", "ConvertGetOSShutdownModeGrayoutRes"},
    {"GET_SCRIPT_INFO_LIST", "ConvertGetScriptInfoListRes"},
    {"GET_SCRIPT_LIST", "ConvertGetScriptListRes"},
    {"GET_SCRIPT_SETTING", "ConvertGetScriptSettingRes"},
    {"EXEC_SCRIPT_SIMULATION", "ConvertExecScriptSimulationRes"},
    {"GET_NEXT_SHUTDOWN_INFO", "ConvertGetNextShutdownInfoRes"},
    {"GET_HEADLINE_EVENTLOG", "ConvertGetHeadlineEventLogRes"},
    {"INIT_SEARCH_EVENTLOG", "ConvertInitSearchEventLogRes"},
    {"BEGIN_SEARCH_EVENTLOG", "ConvertBeginSearchEventLogRes"},
    {"GET_SEARCH_EVENTLOG", "ConvertGetSearchEventLogRes"},
    {"END_SEARCH_EVENTLOG", "ConvertEndSearchEventlogRes"},
    {"DELETE_ALL_EVENTLOG", "ConvertDeleteAllEventlogRes"},
    {"SET_EVENTLOG_TERM", "ConvertSetEventlogTermRes"},
    {"GET_EVENTLOG_TERM", "ConvertGetEventlogTermRes"},
    {"GET_EVENTLOG_DEFAULT_TERM", "ConvertGetEventlogDefaultTermRes"},
    {"MAKE_PDF_EVENTLOG", "ConvertMakePdfEventlogRes"},
    {"SAVE_EVENTLOG", "ConvertSaveEventlogRes"},
    {"INIT_SEARCH_DATALOG", "ConvertInitSearchDatalogRes"},
    {"BEGIN_SEARCH_DATALOG", "ConvertBeginSearchDatalogRes"},
    {"GET_SEARCH_DATALOG", "ConvertGetSearchDataLogRes"},
    {"END_SEARCH_DATALOG", "ConvertEndSearchDatalogRes"},
    {"DELETE_ALL_DATALOG", "ConvertDeleteAllDatalogRes"},
    {"SET_DATALOG_TERM", "ConvertSetDatalogTermRes"},
    {"GET_DATALOG_TERM", "ConvertGetDatalogTermRes"},
    {"GET_DATALOG_DEFAULT_TERM", "ConvertGetDatalogDefaultTermRes"},
    {"SAVE_DATALOG", "ConvertSaveDatalogRes"},
    {"MAKE_PDF_DATALOG", "ConvertMakePdfDatalogRes"},
    {"GET_COMPORT_LIST", "ConvertGetComportListRes"},
    {"GET_AVAILABLE_PORT", "ConvertGetAvailablePortRes"},
    {"SET_COM_SETTING", "ConvertSetComSettingRes"},
    {"SET_COMPORT", "ConvertSetComportRes"},
    {"DELETE_COMPORT", "ConvertDeleteComportRes"},
    {"AUTO_SEARCH_PORT", "ConvertAutoSearchComportRes"},
    {"SET_COMSEARCH_TYPE", "ConvertSetComSearchTypeRes"},
    {"GET_COMSEARCH_TYPE", "ConvertGetComSearchTypeRes"},
    {"EXEC_SELF_TEST", "ConvertExecSelfTestRes"},
    {"GET_SELF_TEST_RESULT", "ConvertGetSelfTestResultRes"},
    {"GET_UPS_OUTPUT_DELAY_TIME_LIST", "ConvertGetUpsOutputDelayTimeList"},
    {"GET_MAX_BACKUP_TIME", "ConvertGetMaxBackUpTimeRes"},
    {"SET_MAX_BACKUP_TIME", "ConvertSetMaxBackUpTimeRes"},
    {"GET_SHUTDOWN_SCRIPT_INFO_LIST", "ConvertGetShutdownScriptInfoListRes"},
    {"GET_SCRIPT_EXEC_RESULT", "ConvertGetScriptExecResultRes"},
    {"CANCEL", "ConvertScriptTestCancelRes"},
    {"KEEP_ALIVE", "ConvertKeepAlive"},
    {"GET_USER_PERMISSION_LOG", "ConvertGetUserPermissionLogRes"},
    {"GET_UPS_CONNECTED_COUNT", "ConvertGetUPSConnectedCountRes"},
};

// Dictionary commands that name a component but are never sent: the console
// keeps values of its own in them, or no component serves them.
const QSet<QString> neverSent = {
    "LOCAL_SELECT_UPS_NUM",   "LOCAL_SIM_GLAY",         "SCRIPT_SETTING_LOCALDATA",
    "GET_SCHEDULE_LOCALDATA", "SET_SCHEDULE_LOCALDATA", "GET_DATALOG_STEP_VOLTAGE",
    "GET_DATALOG_GRAPH1",     "GET_SHUTDOWN",           "GET_OUTPUT_CONTROL_GRAYOUT",
};

} // namespace

// Qt Test runs the private slots one after another on a single object of this class. The slots
// only look things up in the registry, so they do not depend on their order.
class tst_ReplyConverterRegistry : public QObject
{
    Q_OBJECT
private slots:
    void everyNameMapsToItsClass();
    void everySendableCommandHasAConverter();
    void everyTransferHasAConverter();

private:
    // Built once with the test object and shared by the three tests. No setup call is made on it,
    // so the converters must be available as soon as it is constructed.
    ConvertUIData registry;
};

// Walks the table and checks each converter, then compares the whole set of names. The walk finds
// missing or wrongly assigned commands; the comparison at the end finds commands that are
// registered but absent from the table.
void tst_ReplyConverterRegistry::everyNameMapsToItsClass()
{
    // Collected during the loop, so the later comparison uses exactly the names that were looked
    // up.
    QStringList expected;
    // Holds pointers, not class names. Two commands answered by the same object would leave one
    // entry here instead of two.
    QSet<const AbstractConvertCommand *> instances;
    for (const Registration &entry : registrations) {
        AbstractConvertCommand *converter = registry.converter(entry.command);
        // Has to come before the meta-object is used. A failed QVERIFY2 returns from the test
        // function, so a null converter is reported and never dereferenced.
        QVERIFY2(converter, entry.command);
        // The QByteArray on the left makes this a comparison of characters; two plain char
        // pointers would be compared by address. A converter class without Q_OBJECT would report
        // the name of its base class and fail here.
        QVERIFY2(QByteArray(converter->metaObject()->className()) == entry.converterClass,
                 qPrintable(QString("%1 is read by %2")
                                .arg(entry.command, converter->metaObject()->className())));
        // A QObject parent deletes its children, so a parent here would mean that a second owner
        // controls the converter's lifetime.
        QVERIFY2(!converter->parent(), entry.command);
        instances.insert(converter);
        expected.append(entry.command);
    }
    // Both lists are sorted first because the order in which the registry returns its names is not
    // part of the check. Duplicates survive sorting, so a name listed twice on one side only still
    // fails.
    expected.sort();
    QStringList registered = registry.registeredCommands();
    registered.sort();
    QCOMPARE(registered, expected);
    // Pins the total as a number of its own. Deleting a command from both the registry and the
    // table would pass the list comparison but stop here with 119.
    QCOMPARE(registered.size(), 120);
    QCOMPARE(instances.size(), 120); // one object per command
}

// Goes through the dictionary in row order, because the destination of a row may be given by an
// earlier row. Rows without a destination and the names in neverSent are left out; the others must
// have a converter.
void tst_ReplyConverterRegistry::everySendableCommandHasAConverter()
{
    // Stays null until the first entry row, so rows ahead of it are skipped.
    const char *destination = nullptr;
    int sendable = 0;
    for (int i = 0; i < DataDictionary::rowCount; ++i) {
        const DataDictionary::Row &row = DataDictionary::rows[i];
        // Only entry rows set the destination, and the rows after them inherit it until the next
        // entry row. An entry row with a null destination thus switches off its whole group.
        if (row.entry)
            destination = row.destination;
        if (!destination || neverSent.contains(row.command))
            continue;
        ++sendable;
        QVERIFY2(registry.converter(row.command), row.command);
    }
    // Keeps the test from passing with nothing checked, for example if the dictionary were empty
    // or the destinations were not picked up.
    QVERIFY(sendable > 100);
}

// Transfers are listed apart from the dictionary, so the test above does not cover them. Their
// names are std::string and are converted for the lookup.
void tst_ReplyConverterRegistry::everyTransferHasAConverter()
{
    for (const TransferRoute &route : transferRoutes())
        QVERIFY2(registry.converter(QString::fromStdString(route.name)), route.name.c_str());
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include has to follow
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ReplyConverterRegistry)
#include "tst_replyconverterregistry.moc"
