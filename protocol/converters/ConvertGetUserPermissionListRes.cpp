/*
 * Describes one account record to the list base class. Access rights come before the modifiable
 * flag here, the reverse of their order in the reply for a single account.
 */
#include "ConvertGetUserPermissionListRes.h"

ConvertGetUserPermissionListRes::ConvertGetUserPermissionListRes(QObject *parent)
    : ListReplyConverter("GET_USER_PERMISSION_LIST", "ITEM_USER_ACCESS_PREMISSION_LIST",
                         "{%n,%s,%n,%n}",
                         {{"STRUCT_USER_ID", ReplyField::Number},
                          {"STRUCT_USER_LOGIN_ID", ReplyField::Text},
                          {"STRUCT_USER_ACCESS_RIGHTS", ReplyField::Number},
                          {"STRUCT_USER_ACCESS_MODIFIBLE", ReplyField::Number}},
                         ListFailure::KeepRowsRead, parent)
{
}
