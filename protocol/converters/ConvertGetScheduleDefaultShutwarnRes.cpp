/*
 * Declares a group of one number for the shared group converter, filed under the default-warning
 * item.
 */
#include "ConvertGetScheduleDefaultShutwarnRes.h"

ConvertGetScheduleDefaultShutwarnRes::ConvertGetScheduleDefaultShutwarnRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SCHEDULE_DEFAULT_SHUTWARN", ReadingStyle::TwoStep,
          {{"{%n}", {{"ITEM_SCHEDULE_SETTING_DEFAULT_SHUTWARN", ReplyField::Number}}}}, parent)
{
}
