/*
 * Describes one record of three texts for ListReplyConverter; the fields are listed in the order
 * of the record format.
 */
#include "ConvertGetComportListRes.h"

ConvertGetComportListRes::ConvertGetComportListRes(QObject *parent)
    : ListReplyConverter("GET_COMPORT_LIST", "ITEM_COMPORT_LIST", "{%s,%s,%s}",
                         {{"STRUCT_UPS_ID", ReplyField::Text},
                          {"STRUCT_COM_PORT", ReplyField::Text},
                          {"STRUCT_UPS_MODEL", ReplyField::Text}},
                         ListFailure::StoreNothing, parent)
{
}
