/*
 * Maps three numbers to the grey-out items for reboot, delay time and battery capacity, in the
 * same order as the reboot settings reply.
 */
#include "ConvertGetUpsRebootGrayoutRes.h"

ConvertGetUpsRebootGrayoutRes::ConvertGetUpsRebootGrayoutRes(QObject *parent)
    : GroupReplyConverter(
          "GET_UPS_REBOOT_GRAYOUT", ReadingStyle::TwoStep,
          {{"{%n,%n,%n}",
            {{"ITEM_UPS_STARTUP_SETTING_REBOOT_GRAY", ReplyField::Number},
             {"ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GRAY", ReplyField::Number},
             {"ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GRAY", ReplyField::Number}}}},
          parent)
{
}
