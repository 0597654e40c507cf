/*
 * Describes the schedule record to the shared list converter: its pattern, the row key of each
 * field and the rule for a failed record.
 */
#include "ConvertGetScheduleListRes.h"

// Twelve placeholders serve eight fields, because the MinuteDateTime field takes the five numbers
// of "%n-%n-%n %n:%n"; the enable field therefore starts at the tenth value.
ConvertGetScheduleListRes::ConvertGetScheduleListRes(QObject *parent)
    : ListReplyConverter("GET_SCHEDULE_LIST", "ITEM_SCHEDULE_REGISTER_LIST",
                         "{%n,%n,%n,%n,%n-%n-%n %n:%n,%n,%n,%s}",
                         {{"STRUCT_SCHEDULE_ID", ReplyField::Number},
                          {"STRUCT_SCHEDULE_OPERATE", ReplyField::Number},
                          {"STRUCT_SCHEDULE_REPEAT", ReplyField::Number},
                          {"STRUCT_SCHEDULE_REPETITION_DAY", ReplyField::Number},
                          {"STRUCT_SCHEDULE_STOP_IMPLEMENT_DATETIME", ReplyField::MinuteDateTime},
                          {"STRUCT_SCHEDULE_ENABLE_SCHEDULE_OPERATION", ReplyField::Number},
                          {"STRUCT_SCHEDULE_STARTUP_TIME", ReplyField::Number},
                          {"STRUCT_SCHEDULE_EXCEPTION_SETTING", ReplyField::Text}},
                         ListFailure::StoreNothing, parent)
{
}
