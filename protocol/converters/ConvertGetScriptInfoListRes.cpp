/*
 * Describes one script record to the shared list converter.
 */
#include "ConvertGetScriptInfoListRes.h"

// Five placeholders match five row keys one to one, and the kinds must agree as well: "%s" goes
// with Text and "%n" with Number.
ConvertGetScriptInfoListRes::ConvertGetScriptInfoListRes(QObject *parent)
    : ListReplyConverter("GET_SCRIPT_INFO_LIST", "ITEM_SCRIPT_SETTING_INFO_LIST",
                         "{%n,%s,%n,%s,%n}",
                         {{"STRUCT_SCRIPT_NO", ReplyField::Number},
                          {"STRUCT_SCRIPT_NAME", ReplyField::Text},
                          {"STRUCT_SCRIPT_USE", ReplyField::Number},
                          {"STRUCT_SCRIPT_DEVICE_ID", ReplyField::Text},
                          {"STRUCT_SCRIPT_COMMAND_TYPE", ReplyField::Number}},
                         ListFailure::StoreNothing, parent)
{
}
