/*
 * Stores the one number that follows the result under a single item; GroupReplyConverter does the
 * reading.
 */
#include "ConvertGetAutoBatteryTestGrayoutRes.h"

ConvertGetAutoBatteryTestGrayoutRes::ConvertGetAutoBatteryTestGrayoutRes(QObject *parent)
    : GroupReplyConverter(
          "GET_AUTO_BATTERY_TEST_GRAYOUT", ReadingStyle::TwoStep,
          {{"{%n}", {{"ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY", ReplyField::Number}}}}, parent)
{
}
