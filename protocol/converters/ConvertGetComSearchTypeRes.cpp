/*
 * Declares a single numeric group, stored as a number without interpreting its value.
 */
#include "ConvertGetComSearchTypeRes.h"

ConvertGetComSearchTypeRes::ConvertGetComSearchTypeRes(QObject *parent)
    : GroupReplyConverter("GET_COMSEARCH_TYPE", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_GET_COMSEARCH_TYPE", ReplyField::Number}}}}, parent)
{
}
