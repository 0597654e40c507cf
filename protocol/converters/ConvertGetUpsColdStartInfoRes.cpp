/*
 * Maps the one number in the reply to the cold start item; the base converter does the parsing.
 */
#include "ConvertGetUpsColdStartInfoRes.h"

ConvertGetUpsColdStartInfoRes::ConvertGetUpsColdStartInfoRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_COLD_START_INFO", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_UPS_STARTUP_COLDSTART_GET", ReplyField::Number}}}},
                          parent)
{
}
