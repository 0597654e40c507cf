/*
 * Adds only configuration to GroupReplyConverter: two steps and no item groups.
 */
#include "ConvertEraseScheduleRes.h"

ConvertEraseScheduleRes::ConvertEraseScheduleRes(QObject *parent)
    : GroupReplyConverter("ERASE_SCHEDULE", ReadingStyle::TwoStep, {}, parent)
{
}
