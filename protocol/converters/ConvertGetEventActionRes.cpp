#include "ConvertGetEventActionRes.h"

ConvertGetEventActionRes::ConvertGetEventActionRes(QObject *parent)
    : GroupReplyConverter("GET_EVENT_ACTION", ReadingStyle::TwoStep,
                          {{"{%s}", {{"ITEM_EVENT_ACTION_EVENT_ID", ReplyField::Text}}}}, parent)
{
}
