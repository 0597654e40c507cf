/*
 * Describes a record of one text, the file path, to the shared list converter.
 */
#include "ConvertGetScriptListRes.h"

ConvertGetScriptListRes::ConvertGetScriptListRes(QObject *parent)
    : ListReplyConverter("GET_SCRIPT_LIST", "ITEM_SCRIPT_SETTING_FILE_LIST", "{%s}",
                         {{"STRUCT_SCRIPT_FILE_PATH", ReplyField::Text}}, ListFailure::StoreNothing,
                         parent)
{
}
