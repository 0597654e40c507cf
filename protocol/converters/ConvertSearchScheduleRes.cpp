/*
 * Describes one calendar record to the list base class. The date and time take five numbers, year
 * to minute, into one column, so nine placeholders fill five columns: 1 + 1 + 5 + 1 + 1.
 */
#include "ConvertSearchScheduleRes.h"

ConvertSearchScheduleRes::ConvertSearchScheduleRes(QObject *parent)
    : ListReplyConverter(
          "SEARCH_SCHEDULE", "ITEM_SCHEDULE_REGISTER_CALENDAR_LIST", "{%n,%n,%n-%n-%n %n:%n,%n,%n}",
          {{"STRUCT_SCHEDULE_CALENDAR_ID", ReplyField::Number},
           {"STRUCT_SCHEDULE_CALENDAR_OPERATE", ReplyField::Number},
           {"STRUCT_SCHEDULE_CALENDAR_STOP_IMPLEMENT_DATETIME", ReplyField::MinuteDateTime},
           {"STRUCT_SCHEDULE_CALENDAR_STARTUP_ENABLED", ReplyField::Number},
           {"STRUCT_SCHEDULE_CALENDAR_STARTUP_TIME", ReplyField::Number}},
          ListFailure::StoreNothing, parent)
{
}
