/*
 * Maps four numbers to the output delay items. The send command value comes first, so output A is
 * the second number here, while in the matching grey-out reply it is the first.
 */
#include "ConvertGetUpsOutputDelayTimeInfoRes.h"

ConvertGetUpsOutputDelayTimeInfoRes::ConvertGetUpsOutputDelayTimeInfoRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_OUTPUT_DELAY_TIME_INFO", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n,%n}",
                            {{"ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_GET", ReplyField::Number},
                             {"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET", ReplyField::Number},
                             {"ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GET", ReplyField::Number},
                             {"ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GET", ReplyField::Number}}}},
                          parent)
{
}
