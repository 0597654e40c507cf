/*
 * Names the event log term reply for the base converter, without item groups.
 */
#include "ConvertSetEventlogTermRes.h"

ConvertSetEventlogTermRes::ConvertSetEventlogTermRes(QObject *parent)
    : GroupReplyConverter("SET_EVENTLOG_TERM", ReadingStyle::TwoStep, {}, parent)
{
}
