/*
 * With no steps, matching "RES_SET_UPS_BATTERY_CHANGE_INFO{%n}" is all that success needs.
 */
#include "ConvertSetUpsBatteryChangeInfoRes.h"

ConvertSetUpsBatteryChangeInfoRes::ConvertSetUpsBatteryChangeInfoRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_BATTERY_CHANGE_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
