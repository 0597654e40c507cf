/*
 * The reply name contains "SETTING", which the class name does not.
 */
#include "ConvertSetSyncPriorityRes.h"

ConvertSetSyncPriorityRes::ConvertSetSyncPriorityRes(QObject *parent)
    : GroupReplyConverter("SET_SETTING_SYNC_PRIORITY", ReadingStyle::TwoStep, {}, parent)
{
}
