/*
 * Declares one group with one number, which the base stores under the item named here.
 */
#include "ConvertGetAutoBatteryTestRes.h"

ConvertGetAutoBatteryTestRes::ConvertGetAutoBatteryTestRes(QObject *parent)
    : GroupReplyConverter("GET_AUTO_BATTERY_TEST", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_UPS_SETTING_AUTO_BATTERY_TEST", ReplyField::Number}}}},
                          parent)
{
}
