/*
 * Fills a map from command name to the converter object that reads the replies to that command.
 * Each row calls the add helper, where the template argument picks the class and the string
 * becomes the key. The key and the reply name in the converter's constructor are separate strings
 * that nothing here compares: "SET_SCHEDULE" in a row and "RES_SET_SCHEDULE{%n}" in its converter
 * have to be kept in step by hand.
 */
#include "ReplyConverterRegistry.h"

#include "ConvertCheckScheduleRes.h"
#include "ConvertDeleteScriptSettingRes.h"
#include "ConvertDeleteUserPermissionInfoRes.h"
#include "ConvertEraseScheduleRes.h"
#include "ConvertExecBuzzerTestRes.h"
#include "ConvertExecUserShutdownRes.h"
#include "ConvertExportSystemInfoRes.h"
#include "ConvertGetAgentListRes.h"
#include "ConvertGetAutoBatteryTestGrayoutRes.h"
#include "ConvertGetAutoBatteryTestRes.h"
#include "ConvertGetBatteryChangeInfoRes.h"
#include "ConvertGetEventActionListRes.h"
#include "ConvertGetEventActionRes.h"
#include "ConvertGetLogonTimeoutRes.h"
#include "ConvertGetNetworkPortRes.h"
#include "ConvertGetScheduleDefaultShutwarnRes.h"
#include "ConvertGetScheduleListRes.h"
#include "ConvertGetScheduleRes.h"
#include "ConvertGetScheduleShutwarnRes.h"
#include "ConvertGetShutdownOptionRes.h"
#include "ConvertGetShutdownParamRes.h"
#include "ConvertGetUpdateDataIntervalRes.h"
#include "ConvertGetUpsListRes.h"
#include "ConvertGetUserPermissionInfoRes.h"
#include "ConvertGetUserPermissionListRes.h"
#include "ConvertImportSystemInfoRes.h"
#include "ConvertLoginAgentRes.h"
#include "ConvertLogoutAgentRes.h"
#include "ConvertSaveSystemInfoRes.h"
#include "ConvertSearchAgentRes.h"
#include "ConvertSearchScheduleRes.h"
#include "ConvertSendUpsRawCommandRes.h"
#include "ConvertSetAdminInfoRes.h"
#include "ConvertSetBuzzerRes.h"
#include "ConvertSetEventActionRes.h"
#include "ConvertSetScheduleRes.h"
#include "ConvertSetScheduleShutwarnRes.h"
#include "ConvertSetScriptSettingRes.h"
#include "ConvertSetShutdownOptionRes.h"
#include "ConvertSetShutdownParamRes.h"
#include "ConvertSetSyncPriorityRes.h"
#include "ConvertSetUpsBatteryChangeInfoRes.h"
#include "ConvertSetUpsBatteryTestRes.h"
#include "ConvertSetUpsColdStartInfoRes.h"
#include "ConvertSetUpsOutputDelayTimeInfoRes.h"
#include "ConvertSetUpsRebootInfoRes.h"
#include "ConvertSetUpsSensitivityRes.h"
#include "ConvertSetUserPermissionInfoRes.h"
#include "ConvertSwapScriptSettingPriorityRes.h"

namespace {

// The class has to be named in the call, since no argument reveals it. It must be constructible
// without arguments and derive from AbstractConvertCommand, or the row does not compile.
template <typename Converter>
void add(QMap<QString, AbstractConvertCommand *> *map, const char *commandName)
{
    // QMap::insert replaces the value of an existing key, so a second row with the same name would
    // lose the pointer to the first converter. The assertion catches this in debug builds; where
    // Q_ASSERT is compiled out, the later row wins.
    Q_ASSERT(!map->contains(commandName));
    // The map holds plain pointers: clearing it or removing an entry does not delete the
    // converter.
    map->insert(QString(commandName), new Converter());
}

} // namespace

// The map must not be null and must hold none of these names yet, so fill a given map only once.
// QMap sorts by key, so the order of the rows does not affect its content.
void addReplyConverters(QMap<QString, AbstractConvertCommand *> *map)
{
    // In the order of the console's command registry. A command without a row
    // here has its replies converted as unreadable.
    add<ConvertLoginAgentRes>(map, "LOGIN_AGENT");
    add<ConvertGetAgentListRes>(map, "GET_AGENT_LIST");
    add<ConvertSearchAgentRes>(map, "SEARCH_AGENT");
    add<ConvertGetUpsListRes>(map, "GET_UPS_LIST");
    add<ConvertGetShutdownParamRes>(map, "GET_SHUTDOWN_PARAM");
    add<ConvertSetShutdownParamRes>(map, "SET_SHUTDOWN_PARAM");
    add<ConvertGetShutdownOptionRes>(map, "GET_SHUTDOWN_OPTION");
    add<ConvertSetShutdownOptionRes>(map, "SET_SHUTDOWN_OPTION");
    add<ConvertSetScriptSettingRes>(map, "SET_SCRIPT_SETTING");
    add<ConvertDeleteScriptSettingRes>(map, "DELETE_SCRIPT_SETTING");
    add<ConvertSwapScriptSettingPriorityRes>(map, "SWAP_SCRIPT_SETTING_PRIORITY");
    add<ConvertGetScheduleListRes>(map, "GET_SCHEDULE_LIST");
    // Keys are compared whole. "GET_SCHEDULE" is also the beginning of "GET_SCHEDULE_LIST" and
    // "GET_SCHEDULE_SHUTWARN", yet each name finds only its own converter.
    add<ConvertGetScheduleRes>(map, "GET_SCHEDULE");
    add<ConvertCheckScheduleRes>(map, "CHECK_SCHEDULE");
    add<ConvertSetScheduleRes>(map, "SET_SCHEDULE");
    add<ConvertEraseScheduleRes>(map, "ERASE_SCHEDULE");
    add<ConvertSearchScheduleRes>(map, "SEARCH_SCHEDULE");
    add<ConvertGetScheduleShutwarnRes>(map, "GET_SCHEDULE_SHUTWARN");
    add<ConvertGetScheduleDefaultShutwarnRes>(map, "GET_SCHEDULE_DEFAULT_SHUTWARN");
    add<ConvertSetScheduleShutwarnRes>(map, "SET_SCHEDULE_SHUTWARN");
    add<ConvertGetEventActionListRes>(map, "GET_EVENT_ACTION_LIST");
    add<ConvertGetEventActionRes>(map, "GET_EVENT_ACTION");
    add<ConvertSetEventActionRes>(map, "SET_EVENT_ACTION");
    add<ConvertSetUpsRebootInfoRes>(map, "SET_UPS_REBOOT_INFO");
    add<ConvertSetUpsOutputDelayTimeInfoRes>(map, "SET_UPS_OUTPUT_DELAY_TIME_INFO");
    add<ConvertSetUpsColdStartInfoRes>(map, "SET_UPS_COLD_START_INFO");
    add<ConvertGetAutoBatteryTestRes>(map, "GET_AUTO_BATTERY_TEST");
    // This name has no "UPS", while the SET command in the next row does, so one key cannot be
    // formed from the other by swapping GET and SET.
    add<ConvertGetBatteryChangeInfoRes>(map, "GET_BATTERY_CHANGE_INFO");
    add<ConvertSetUpsBatteryChangeInfoRes>(map, "SET_UPS_BATTERY_CHANGE_INFO");
    add<ConvertSetUpsBatteryTestRes>(map, "SET_UPS_BATTERY_TEST");
    add<ConvertSetUpsSensitivityRes>(map, "SET_UPS_SENSITIVITY");
    add<ConvertGetAutoBatteryTestGrayoutRes>(map, "GET_AUTO_BATTERY_TEST_GRAYOUT");
    // "NETWORKPORT" is one word here, as is "UPDATEDATA" in the next row, although the class names
    // split them by capitals. A lookup needs this exact spelling.
    add<ConvertGetNetworkPortRes>(map, "GET_NETWORKPORT");
    add<ConvertGetUpdateDataIntervalRes>(map, "GET_UPDATEDATA_INTERVAL");
    add<ConvertGetLogonTimeoutRes>(map, "GET_LOGON_TIMEOUT");
    add<ConvertSetBuzzerRes>(map, "SET_BUZZER");
    add<ConvertExecBuzzerTestRes>(map, "EXEC_BUZZER_TEST");
    add<ConvertSendUpsRawCommandRes>(map, "SEND_UPS_RAW_COMMAND");
    add<ConvertGetUserPermissionListRes>(map, "GET_USER_PERMISSION_LIST");
    add<ConvertDeleteUserPermissionInfoRes>(map, "DELETE_USER_PERMISSION_INFO");
    add<ConvertGetUserPermissionInfoRes>(map, "GET_USER_PERMISSION_INFO");
    add<ConvertSetUserPermissionInfoRes>(map, "SET_USER_PERMISSION_INFO");
    // The key follows the reply name that the converter passes to its base,
    // "SET_SETTING_SYNC_PRIORITY", and not the shorter class name.
    add<ConvertSetSyncPriorityRes>(map, "SET_SETTING_SYNC_PRIORITY");
    add<ConvertSaveSystemInfoRes>(map, "SAVE_SYSTEM_INFO");
    add<ConvertImportSystemInfoRes>(map, "IMPORT_SYSTEM_INFO");
    add<ConvertExportSystemInfoRes>(map, "EXPORT_SYSTEM_INFO");
    add<ConvertSetAdminInfoRes>(map, "SET_ADMIN_INFO");
    add<ConvertLogoutAgentRes>(map, "LOGOUT_AGENT");
    add<ConvertExecUserShutdownRes>(map, "EXEC_USER_SHUTDOWN");
}
