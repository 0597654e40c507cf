/*
 * Maps three fields to the permission items. The screens arrive in one %s field, which CommaList
 * turns into a list, so the pattern has three placeholders only.
 */
#include "ConvertGetUserPermissionUiInfoRes.h"

ConvertGetUserPermissionUiInfoRes::ConvertGetUserPermissionUiInfoRes(QObject *parent)
    : GroupReplyConverter("GET_USER_PERMISSION_UI_INFO", ReadingStyle::TwoStep,
                          {{"{%n,%s,%n}",
                            {{"ITEM_USER_ACCESS_AUTH", ReplyField::Number},
                             {"ITEM_USER_ACCESS_SCREEN", ReplyField::CommaList},
                             {"ITEM_USER_ACCESS_ACCOUNT_TYPE", ReplyField::Number}}}},
                          parent)
{
}
