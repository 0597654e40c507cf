/*
 * Describes the fifteen-value settings group of one script to the shared group converter,
 * including values that must be present but are not passed on.
 */
#include "ConvertGetScriptSettingRes.h"

// Placeholders and entries are paired by position. The Withheld entries stand for the sixth to
// ninth values, so the retry count stays paired with the tenth. Changing one of them to Text would
// put a stored credential into the items. The closing Skip entry accounts for the last number,
// which the pattern still requires.
ConvertGetScriptSettingRes::ConvertGetScriptSettingRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SCRIPT_SETTING", ReadingStyle::TwoStep,
          {{"{%s,%n,%s,%n,%s,%s,%s,%s,%s,%n,%n,%s,%n,%n,%n}",
            {{"ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET", ReplyField::Text},
             {"ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET", ReplyField::Number},
             {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_GET", ReplyField::Text},
             {"ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_GET", ReplyField::Number},
             {"ITEM_SCRIPT_SETTING_CHAR_CODE_GET", ReplyField::Text},
             {"ITEM_SCRIPT_SETTING_LOGIN_USER_ID_GET", ReplyField::Withheld},
             {"ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET", ReplyField::Withheld},
             {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_GET", ReplyField::Withheld},
             {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_GET", ReplyField::Withheld},
             {"ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET", ReplyField::Number},
             {"ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET", ReplyField::Number},
             {"ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET", ReplyField::Text},
             {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET", ReplyField::Number},
             {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_GET", ReplyField::Number},
             {nullptr, ReplyField::Skip}}}},
          parent)
{
}
