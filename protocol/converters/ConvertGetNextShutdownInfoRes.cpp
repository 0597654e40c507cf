/*
 * Turns a reply into a result code and two item texts. The header is read first, and what is left
 * behind it decides between no group, a pair of date-times and a single one.
 */
#include "ConvertGetNextShutdownInfoRes.h"

#include "CommandClass.h"
#include "ReplyFields.h"
#include "ReplyReader.h"

namespace {

const char shutdownItem[] = "ITEM_NEXT_SHUTDOWN";
const char startupItem[] = "ITEM_NEXT_STARTUP";

} // namespace

ConvertGetNextShutdownInfoRes::ConvertGetNextShutdownInfoRes(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertGetNextShutdownInfoRes::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_GET_NEXT_SHUTDOWN_INFO{%n}"))
        return false;
    command.result = QVariant(qlonglong(reader.number(0)));

    // Items are gathered locally, so a group of neither form leaves itemMap untouched, although
    // command.result is already set by then.
    QMap<QString, QVariant> items;
    items.insert(shutdownItem, QVariant(QString("")));
    items.insert(startupItem, QVariant(QString("")));
    if (!reader.atEnd()) {
        // Ten numbers fill two fields, as each MinuteText takes five: year, month, day, hour and
        // minute.
        if (reader.read("{%n-%n-%n %n:%n,%n-%n-%n %n:%n}")) {
            takeReplyFields(
                reader,
                {{shutdownItem, ReplyField::MinuteText}, {startupItem, ReplyField::MinuteText}}, 0,
                &items);
        } else if (reader.read("{%n-%n-%n %n:%n}")) {
            // The start-up item keeps the empty text inserted above.
            takeReplyFields(reader, {{shutdownItem, ReplyField::MinuteText}}, 0, &items);
        } else {
            return false;
        }
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        command.itemMap.insert(it.key(), it.value());
    return true;
}
