/*
 * Reads four texts in one group as CompactDate, so "20240131" is stored as "2024-01-31". The field
 * order decides which date goes to which item.
 */
#include "ConvertGetBatteryChangeInfoRes.h"

ConvertGetBatteryChangeInfoRes::ConvertGetBatteryChangeInfoRes(QObject *parent)
    : GroupReplyConverter(
          "GET_BATTERY_CHANGE_INFO", ReadingStyle::TwoStep,
          {{"{%s,%s,%s,%s}",
            {{"ITEM_UPS_SETTING_USE_START_DATE", ReplyField::CompactDate},
             {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE", ReplyField::CompactDate},
             {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE", ReplyField::CompactDate},
             {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE", ReplyField::CompactDate}}}},
          parent)
{
}
