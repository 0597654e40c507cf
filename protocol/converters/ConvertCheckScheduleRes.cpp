/*
 * Leaves the reading to GroupReplyConverter, in one-step marking style without item groups.
 */
#include "ConvertCheckScheduleRes.h"

ConvertCheckScheduleRes::ConvertCheckScheduleRes(QObject *parent)
    : GroupReplyConverter("CHECK_SCHEDULE", ReadingStyle::OneStepMarking, {}, parent)
{
}
