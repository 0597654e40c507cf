/*
 * Declares a one-number group, read in the OneStepPlain style; the command name contains SETTING,
 * unlike the class name.
 */
#include "ConvertGetSyncPriorityRes.h"

ConvertGetSyncPriorityRes::ConvertGetSyncPriorityRes(QObject *parent)
    : GroupReplyConverter("GET_SETTING_SYNC_PRIORITY", ReadingStyle::OneStepPlain,
                          {{"{%n}", {{"ITEM_SETTING_SYNC_PRIORITY_GET", ReplyField::Number}}}},
                          parent)
{
}
