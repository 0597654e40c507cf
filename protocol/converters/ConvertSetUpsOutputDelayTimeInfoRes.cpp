/*
 * Conversion fails only if "RES_SET_UPS_OUTPUT_DELAY_TIME_INFO{%n}" does not match the reply.
 */
#include "ConvertSetUpsOutputDelayTimeInfoRes.h"

ConvertSetUpsOutputDelayTimeInfoRes::ConvertSetUpsOutputDelayTimeInfoRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_OUTPUT_DELAY_TIME_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
