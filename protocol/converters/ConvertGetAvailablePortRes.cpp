/*
 * Describes a record of one text; ListReplyConverter repeats it to build the list.
 */
#include "ConvertGetAvailablePortRes.h"

ConvertGetAvailablePortRes::ConvertGetAvailablePortRes(QObject *parent)
    : ListReplyConverter("GET_AVAILABLE_PORT", "ITEM_COM_SETTING_AVAILABLE_PORT", "{%s}",
                         {{"STRUCT_COM_PORT", ReplyField::Text}}, ListFailure::StoreNothing, parent)
{
}
