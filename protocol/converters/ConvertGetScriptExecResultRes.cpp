/*
 * Declares a group of a status number and a message, then fills in a message where the reply sent
 * an empty one.
 */
#include "ConvertGetScriptExecResultRes.h"

namespace {
// Both names are used by the field list and by completeItems, which finds the values under them.
const char statusItem[] = "ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS";
const char textItem[] = "ITEM_SCRIPT_SETTING_EXEC_RESULT_STR";
} // namespace

ConvertGetScriptExecResultRes::ConvertGetScriptExecResultRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SCRIPT_EXEC_RESULT", ReadingStyle::TwoStep,
          {{"{%n,%s}", {{statusItem, ReplyField::Number}, {textItem, ReplyField::Text}}}}, parent)
{
}

void ConvertGetScriptExecResultRes::completeItems(QMap<QString, QVariant> *items) const
{
    // A message that was sent is kept, whatever the status.
    if (!items->value(textItem).toString().isEmpty())
        return;
    const qlonglong status = items->value(statusItem).toLongLong();
    // A status other than 0 or 1 leaves the message empty.
    if (status == 0)
        items->insert(textItem, QVariant(QString("success")));
    else if (status == 1)
        items->insert(textItem, QVariant(QString("Testing...")));
}
