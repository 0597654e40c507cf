/*
 * Leaves the command's item map untouched, whether or not "RES_SET_UPS_COLD_START_INFO{%n}"
 * matches.
 */
#include "ConvertSetUpsColdStartInfoRes.h"

ConvertSetUpsColdStartInfoRes::ConvertSetUpsColdStartInfoRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_COLD_START_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
