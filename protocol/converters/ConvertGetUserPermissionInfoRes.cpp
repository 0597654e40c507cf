/*
 * Describes one account as a single group. The last entry takes 21 text fields into one list, so
 * five items cover 2 + 2 + 21 = 25 placeholders, and the count must follow the pattern.
 */
#include "ConvertGetUserPermissionInfoRes.h"

ConvertGetUserPermissionInfoRes::ConvertGetUserPermissionInfoRes(QObject *parent)
    : GroupReplyConverter(
          "GET_USER_PERMISSION_INFO", ReadingStyle::TwoStep,
          {{"{%s,%s,%n,%n,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s}",
            {{"ITEM_USER_ACCESS_LOGIN_ID", ReplyField::Text},
             {"ITEM_USER_ACCESS_PASSWORD", ReplyField::Text},
             {"ITEM_USER_ACCESS_MODIFIBLE", ReplyField::Number},
             {"ITEM_USER_ACCESS_RIGHTS", ReplyField::Number},
             {"ITEM_USER_ACCESS_USER_RIGHTS", ReplyField::TextList, 21}}}},
          parent)
{
}
