/*
 * Describes a record of a number and a text; field types must agree with the placeholders in the
 * format.
 */
#include "ConvertGetEventActionListRes.h"

ConvertGetEventActionListRes::ConvertGetEventActionListRes(QObject *parent)
    : ListReplyConverter("GET_EVENT_ACTION_LIST", "ITEM_EVENT_ACTION_LIST", "{%n,%s}",
                         {{"STRUCT_ACTION_SCRIPT_ID", ReplyField::Number},
                          {"STRUCT_ACTION_SCRIPT_NAME", ReplyField::Text}},
                         ListFailure::StoreNothing, parent)
{
}
