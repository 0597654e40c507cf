/*
 * Names the maximum backup time reply for the base converter, without item groups.
 */
#include "ConvertSetMaxBackUpTimeRes.h"

ConvertSetMaxBackUpTimeRes::ConvertSetMaxBackUpTimeRes(QObject *parent)
    : GroupReplyConverter("SET_MAX_BACKUP_TIME", ReadingStyle::TwoStep, {}, parent)
{
}
