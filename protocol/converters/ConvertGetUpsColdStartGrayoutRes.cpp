/*
 * Maps the one number in the reply to the grey-out item; the value is kept as a number, not a
 * bool.
 */
#include "ConvertGetUpsColdStartGrayoutRes.h"

ConvertGetUpsColdStartGrayoutRes::ConvertGetUpsColdStartGrayoutRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_COLD_START_GRAYOUT", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_UPS_STARTUP_COLDSTART_GRAY", ReplyField::Number}}}},
                          parent)
{
}
