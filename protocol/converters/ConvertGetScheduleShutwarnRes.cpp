/*
 * Declares a group of one number for the shared group converter, filed under the schedule-warning
 * item.
 */
#include "ConvertGetScheduleShutwarnRes.h"

ConvertGetScheduleShutwarnRes::ConvertGetScheduleShutwarnRes(QObject *parent)
    : GroupReplyConverter("GET_SCHEDULE_SHUTWARN", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_SCHEDULE_SETTING_GET_SHUTWARN", ReplyField::Number}}}},
                          parent)
{
}
