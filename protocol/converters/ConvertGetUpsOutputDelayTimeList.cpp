/*
 * Parses the result number first, then up to three brace groups, one list per output. A single
 * reader runs through the whole text, so the groups must be taken in the order A, B, C.
 */
#include "ConvertGetUpsOutputDelayTimeList.h"

#include "CommandClass.h"
#include "ReplyReader.h"

ConvertGetUpsOutputDelayTimeList::ConvertGetUpsOutputDelayTimeList(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertGetUpsOutputDelayTimeList::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{%n}"))
        return false;
    command.result = QVariant(qlonglong(reader.number(0)));
    // All three keys are inserted even when a group is missing, so an earlier list under the same
    // key is replaced, if need be by an empty one.
    for (const char *item :
         {"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC", "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC",
          "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC"}) {
        QList<QVariant> seconds;
        convertSec(reader, &seconds);
        command.listMap.insert(item, seconds);
    }
    return true;
}

int ConvertGetUpsOutputDelayTimeList::convertSec(ReplyReader &reader, QList<QVariant> *list) const
{
    if (!reader.read("{"))
        return 0;
    // The closing brace is tried before a number, so "{}" gives an empty list and "{0,30 60}"
    // gives 0, 30, 60.
    while (!reader.read("}")) {
        if (!reader.read("%n"))
            return 0;
        const qint64 value = reader.number(0);
        reader.read(","); // a blank between values is accepted as well
        list->append(QVariant(qlonglong(value)));
    }
    return 0;
}
