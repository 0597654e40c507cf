/*
 * Reads the result, a search handle and then as many counts as follow, using one ReplyReader.
 */
#include "ConvertBeginSearchEventLogRes.h"

#include "CommandClass.h"
#include "ReplyReader.h"

ConvertBeginSearchEventLogRes::ConvertBeginSearchEventLogRes(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertBeginSearchEventLogRes::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_BEGIN_SEARCH_EVENTLOG{%n}")) {
        command.result = QVariant(int(-1));
        return false;
    }
    command.result = QVariant(qlonglong(reader.number(0)));
    if (!reader.read("{%n}"))
        return true;
    // Kept now because each read in the loop below replaces the reader's number 0.
    const qint64 handle = reader.number(0);
    QString counts;
    // Counts 3 and 5 give "3,5,"; with no count the text stays empty.
    while (reader.read("{%n}"))
        counts += QString::number(reader.number(0)) + ",";
    command.itemMap.insert("ITEM_EVENTLOG_SEARCH_HANDLE", QVariant(qlonglong(handle)));
    command.itemMap.insert("ITEM_EVENTLOG_TOTAL_NUMBER", QVariant(counts));
    return true;
}
