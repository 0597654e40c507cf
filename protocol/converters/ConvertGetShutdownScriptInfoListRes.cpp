/*
 * Describes a record of number and name to the shared list converter; the Skip entry pairs the
 * name with the second value.
 */
#include "ConvertGetShutdownScriptInfoListRes.h"

ConvertGetShutdownScriptInfoListRes::ConvertGetShutdownScriptInfoListRes(QObject *parent)
    : ListReplyConverter(
          "GET_SHUTDOWN_SCRIPT_INFO_LIST", "ITEM_SHUTDOWN_SCRIPT_INFO_LIST", "{%n,%s}",
          {{nullptr, ReplyField::Skip}, {"STRUCT_SHUTDOWN_PARAM_SCRIPT_NAME", ReplyField::Text}},
          ListFailure::StoreNothing, parent)
{
}
