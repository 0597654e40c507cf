/*
 * The empty step list leaves only "RES_SET_SCHEDULE_SHUTWARN{%n}" to be matched.
 */
#include "ConvertSetScheduleShutwarnRes.h"

ConvertSetScheduleShutwarnRes::ConvertSetScheduleShutwarnRes(QObject *parent)
    : GroupReplyConverter("SET_SCHEDULE_SHUTWARN", ReadingStyle::TwoStep, {}, parent)
{
}
