/*
 * Gives the shared group converter its command name and a one-number group filed under one item.
 */
#include "ConvertGetMaxBackUpTimeRes.h"

ConvertGetMaxBackUpTimeRes::ConvertGetMaxBackUpTimeRes(QObject *parent)
    : GroupReplyConverter("GET_MAX_BACKUP_TIME", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME", ReplyField::Number}}}},
                          parent)
{
}
