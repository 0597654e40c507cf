/*
 * Names the data log term reply for the base converter, without item groups.
 */
#include "ConvertSetDatalogTermRes.h"

ConvertSetDatalogTermRes::ConvertSetDatalogTermRes(QObject *parent)
    : GroupReplyConverter("SET_DATALOG_TERM", ReadingStyle::TwoStep, {}, parent)
{
}
