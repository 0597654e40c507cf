/*
 * Maps three numbers to the values for reboot, delay time and battery capacity, in the same order
 * as the reboot grey-out reply.
 */
#include "ConvertGetUpsRebootInfoRes.h"

ConvertGetUpsRebootInfoRes::ConvertGetUpsRebootInfoRes(QObject *parent)
    : GroupReplyConverter(
          "GET_UPS_REBOOT_INFO", ReadingStyle::TwoStep,
          {{"{%n,%n,%n}",
            {{"ITEM_UPS_STARTUP_SETTING_REBOOT_GET", ReplyField::Number},
             {"ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET", ReplyField::Number},
             {"ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GET", ReplyField::Number}}}},
          parent)
{
}
