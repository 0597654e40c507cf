/*
 * Describes one UPS record to the list base class: three texts, then two numbers. The column names
 * pair with the placeholders by position, so both must change together.
 */
#include "ConvertGetUpsListRes.h"

ConvertGetUpsListRes::ConvertGetUpsListRes(QObject *parent)
    : ListReplyConverter("GET_UPS_LIST", "ITEM_UPS_LIST", "{%s,%s,%s,%n,%n}",
                         {{"STRUCT_UPS_ID", ReplyField::Text},
                          {"STRUCT_UPS_COMPORT", ReplyField::Text},
                          {"STRUCT_UPS_MODEL", ReplyField::Text},
                          {"STRUCT_UPS_STATE", ReplyField::Number},
                          {"STRUCT_BATTERY_STATE", ReplyField::Number}},
                         ListFailure::StoreNothing, parent)
{
}
