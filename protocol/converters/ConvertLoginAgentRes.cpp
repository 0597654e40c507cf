/*
 * Lets the base converter read the reply, then blanks the password item in the command.
 */
#include "ConvertLoginAgentRes.h"

#include "CommandClass.h"

namespace {
const char *const passwordItem = "ITEM_LOGIN_PASS";
}

// The second text must be present for the pattern to match, but it has no item name and is
// skipped.
ConvertLoginAgentRes::ConvertLoginAgentRes(QObject *parent)
    : GroupReplyConverter(
          "LOGIN_AGENT", ReadingStyle::OneStepMarking,
          {{"{%s,%s}", {{"ITEM_LOGIN_ID", ReplyField::Text}, {nullptr, ReplyField::Skip}}}}, parent)
{
}

bool ConvertLoginAgentRes::convert(std::string reply, CommandClass &command)
{
    // The base class runs first so that the blank value is written last; a failed read blanks the
    // item only if it already exists.
    const bool read = GroupReplyConverter::convert(std::move(reply), command);
    // The request carried the digest the console sent; it does not travel back.
    if (read || command.itemMap.contains(passwordItem))
        command.itemMap.insert(passwordItem, QVariant(QString("")));
    return read;
}
