/*
 * Takes the result from "RES_SET_UPS_REBOOT_INFO{%n}" and has no further groups to read.
 */
#include "ConvertSetUpsRebootInfoRes.h"

ConvertSetUpsRebootInfoRes::ConvertSetUpsRebootInfoRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_REBOOT_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
