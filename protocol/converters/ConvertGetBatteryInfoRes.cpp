/*
 * Both fields use DashedDate, so "20240131" becomes "2024-01-31", while "abc" becomes "--------".
 */
#include "ConvertGetBatteryInfoRes.h"

ConvertGetBatteryInfoRes::ConvertGetBatteryInfoRes(QObject *parent)
    : GroupReplyConverter("GET_BATTERY_INFO", ReadingStyle::TwoStep,
                          {{"{%s,%s}",
                            {{"ITEM_BATTERY_DATE", ReplyField::DashedDate},
                             {"ITEM_BATTERY_EXCHANGE", ReplyField::DashedDate}}}},
                          parent)
{
}
