/*
 * Accepts a reply once "RES_SET_SCHEDULE{%n}" matches, and stores no items.
 */
#include "ConvertSetScheduleRes.h"

ConvertSetScheduleRes::ConvertSetScheduleRes(QObject *parent)
    : GroupReplyConverter("SET_SCHEDULE", ReadingStyle::TwoStep, {}, parent)
{
}
