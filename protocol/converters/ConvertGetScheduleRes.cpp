/*
 * Describes a single schedule record to the shared group converter, in the same pattern as a
 * record of the schedule list.
 */
#include "ConvertGetScheduleRes.h"

// The Skip entry holds the place of the leading id; without it each later name would be paired
// with the value before its own.
ConvertGetScheduleRes::ConvertGetScheduleRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SCHEDULE", ReadingStyle::TwoStep,
          {{"{%n,%n,%n,%n,%n-%n-%n %n:%n,%n,%n,%s}",
            {{nullptr, ReplyField::Skip},
             {"ITEM_SCHEDULE_REGISTER_OPERATE_ITEM", ReplyField::Number},
             {"ITEM_SCHEDULE_REGISTER_REPETITION_SETTING", ReplyField::Number},
             {"ITEM_SCHEDULE_REGISTER_REPETITION_DAY", ReplyField::Number},
             {"ITEM_SCHEDULE_REGISTER_STOP_IMPLEMENTATION_DATETIME", ReplyField::MinuteDateTime},
             {"ITEM_SCHEDULE_REGISTER_ENABLE_SCHEDULE_OPERATION", ReplyField::Number},
             {"ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE", ReplyField::Number},
             {"ITEM_SCHEDULE_REGISTER_EXCEPTION_SETTING", ReplyField::Text}}}},
          parent)
{
}
