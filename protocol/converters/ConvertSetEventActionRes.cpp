/*
 * Names the event action reply for the base converter, without item groups.
 */
#include "ConvertSetEventActionRes.h"

ConvertSetEventActionRes::ConvertSetEventActionRes(QObject *parent)
    : GroupReplyConverter("SET_EVENT_ACTION", ReadingStyle::TwoStep, {}, parent)
{
}
