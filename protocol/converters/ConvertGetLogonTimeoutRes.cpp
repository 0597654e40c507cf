/*
 * Declares a group of one number for the shared group converter, filed under a single item.
 */
#include "ConvertGetLogonTimeoutRes.h"

ConvertGetLogonTimeoutRes::ConvertGetLogonTimeoutRes(QObject *parent)
    : GroupReplyConverter("GET_LOGON_TIMEOUT", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_COM_SETTING_LOGOFF_TIME_GET", ReplyField::Number}}}},
                          parent)
{
}
