/*
 * Maps three numbers, for outputs A, B and C in that order, to their grey-out items. All three are
 * %n, so a swapped pair of names would still match the pattern.
 */
#include "ConvertGetUpsOutputDelayTimeGrayoutRes.h"

ConvertGetUpsOutputDelayTimeGrayoutRes::ConvertGetUpsOutputDelayTimeGrayoutRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n}",
                            {{"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GRAY", ReplyField::Number},
                             {"ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GRAY", ReplyField::Number},
                             {"ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GRAY", ReplyField::Number}}}},
                          parent)
{
}
