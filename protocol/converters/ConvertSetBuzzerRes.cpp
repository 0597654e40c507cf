/*
 * Reads the buzzer reply in the OneStepMarking style, without item groups.
 */
#include "ConvertSetBuzzerRes.h"

ConvertSetBuzzerRes::ConvertSetBuzzerRes(QObject *parent)
    : GroupReplyConverter("SET_BUZZER", ReadingStyle::OneStepMarking, {}, parent)
{
}
