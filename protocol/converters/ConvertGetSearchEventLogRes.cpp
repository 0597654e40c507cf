/*
 * Describes an event record to the shared list converter and routes the reading of each record
 * through a public method, which can also be called on its own. The two methods translate between
 * the bool of the base class and the codes 0 and -1.
 */
#include "ConvertGetSearchEventLogRes.h"

#include "ReplyReader.h"

ConvertGetSearchEventLogRes::ConvertGetSearchEventLogRes(QObject *parent)
    : ListReplyConverter("GET_SEARCH_EVENTLOG", "ITEM_EVENTLOG_LIST", "{%t,%n,%s}",
                         {{"STRUCT_EVENTLOG_DATE", ReplyField::TimeText},
                          {"STRUCT_EVENTLOG_ID", ReplyField::Number},
                          {"STRUCT_EVENTLOG_CONTENT", ReplyField::Text}},
                         ListFailure::KeepRowsRead, parent)
{
}

int ConvertGetSearchEventLogRes::convertEventLog(ReplyReader &reader, QList<QVariant> *list) const
{
    // The qualified call is needed: a plain readRecord would reach the override below, which calls
    // this method again without end.
    return ListReplyConverter::readRecord(reader, list) ? 0 : -1;
}

bool ConvertGetSearchEventLogRes::readRecord(ReplyReader &reader, QList<QVariant> *rows) const
{
    return convertEventLog(reader, rows) == 0;
}

bool ConvertGetSearchEventLogRes::marksUnreadableHeader() const
{
    return true;
}
