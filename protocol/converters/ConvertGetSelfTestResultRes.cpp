/*
 * Reads the reply in two steps, a header code and then a group of state and text. The header code
 * only decides whether a group is expected and is not itself passed on.
 */
#include "ConvertGetSelfTestResultRes.h"

#include "CommandClass.h"
#include "ReplyReader.h"

namespace {
const char stateItem[] = "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST";
const char textItem[] = "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE";
} // namespace

ConvertGetSelfTestResultRes::ConvertGetSelfTestResultRes(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertGetSelfTestResultRes::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_GET_SELF_TEST_RESULT{%n}")) {
        command.result = QVariant(int(-1));
        return false;
    }
    // A header code of 5, for example, still gives the result 0.
    command.result = QVariant(int(0));
    // Must be tested before the group is read, since none follows this code.
    if (reader.number(0) == -1) {
        command.itemMap.insert(stateItem, QVariant(int(NO_RESULT_STATE)));
        command.itemMap.insert(textItem, QVariant(QString("")));
        return true;
    }
    if (!reader.read("{%n,%s}")) {
        // Replaces the 0 set above, because the group was required and did not match.
        command.result = QVariant(int(-1));
        return false;
    }
    command.itemMap.insert(stateItem, QVariant(qlonglong(reader.number(0))));
    command.itemMap.insert(textItem, QVariant(reader.text(1)));
    return true;
}
