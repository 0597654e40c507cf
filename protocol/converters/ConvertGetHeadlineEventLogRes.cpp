/*
 * Describes a record of time, number and text for ListReplyConverter. The "%t" value is stored as
 * TimeText, and fields follow the format's order.
 */
#include "ConvertGetHeadlineEventLogRes.h"

ConvertGetHeadlineEventLogRes::ConvertGetHeadlineEventLogRes(QObject *parent)
    : ListReplyConverter("GET_HEADLINE_EVENTLOG", "ITEM_EVENTLOG_LIST_TOP", "{%t,%n,%s}",
                         {{"STRUCT_EVENTLOG_DATE_TOP", ReplyField::TimeText},
                          {"STRUCT_EVENTLOG_ID_TOP", ReplyField::Number},
                          {"STRUCT_EVENTLOG_CONTENT_TOP", ReplyField::Text}},
                         ListFailure::StoreNothing, parent)
{
}
