/*
 * Stores the answer text of the UPS, or a fixed text when the result is negative.
 */
#include "ConvertSendUpsRawCommandRes.h"

namespace {
const char *const answerItem = "ITEM_COMMAND_SEND_RAW";
}

ConvertSendUpsRawCommandRes::ConvertSendUpsRawCommandRes(QObject *parent)
    : GroupReplyConverter("SEND_UPS_RAW_COMMAND", ReadingStyle::TwoStep,
                          {{"{%s}", {{answerItem, ReplyField::Text}}}}, parent)
{
}

bool ConvertSendUpsRawCommandRes::endsAtResult(qint64 result, QMap<QString, QVariant> *items) const
{
    // Zero counts as an answer, so the group is still read; -1 goes on to the fixed text.
    if (result >= 0)
        return false;
    items->insert(answerItem, QVariant(QString("No Response")));
    return true;
}
