/*
 * Declares one text group and overrides endsAtResult() so that a negative result needs no group.
 */
#include "ConvertGetEventActionRes.h"

ConvertGetEventActionRes::ConvertGetEventActionRes(QObject *parent)
    : GroupReplyConverter("GET_EVENT_ACTION", ReadingStyle::TwoStep,
                          {{"{%s}", {{"ITEM_EVENT_ACTION_EVENT_ID", ReplyField::Text}}}}, parent)
{
}

bool ConvertGetEventActionRes::endsAtResult(qint64 result, QMap<QString, QVariant> *items) const
{
    // A result of 0 goes on to the list; -1 stores an empty one.
    if (result >= 0)
        return false;
    items->insert(QStringLiteral("ITEM_EVENT_ACTION_EVENT_ID"), QString());
    return true;
}
