/*
 * Declares one numeric group, which GroupReplyConverter reads after the result and stores.
 */
#include "ConvertGetEventlogTermRes.h"

ConvertGetEventlogTermRes::ConvertGetEventlogTermRes(QObject *parent)
    : GroupReplyConverter("GET_EVENTLOG_TERM", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_EVENTLOG_TERM_GET", ReplyField::Number}}}}, parent)
{
}
