/*
 * Declares one numeric group; its item is distinct from the one "GET_EVENTLOG_TERM" fills.
 */
#include "ConvertGetEventlogDefaultTermRes.h"

ConvertGetEventlogDefaultTermRes::ConvertGetEventlogDefaultTermRes(QObject *parent)
    : GroupReplyConverter("GET_EVENTLOG_DEFAULT_TERM", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_EVENTLOG_DEFAULT_TERM", ReplyField::Number}}}}, parent)
{
}
