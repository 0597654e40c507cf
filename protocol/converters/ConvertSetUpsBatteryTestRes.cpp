/*
 * A negative number in "RES_SET_UPS_BATTERY_TEST{%n}" still counts as read.
 */
#include "ConvertSetUpsBatteryTestRes.h"

ConvertSetUpsBatteryTestRes::ConvertSetUpsBatteryTestRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_BATTERY_TEST", ReadingStyle::TwoStep, {}, parent)
{
}
