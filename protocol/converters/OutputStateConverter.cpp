/*
 * Reports an output's state as an item and keeps the result for whether the reply was readable.
 * The first number decides if a second group is read at all.
 */
#include "OutputStateConverter.h"

#include "CommandClass.h"
#include "ReplyReader.h"

OutputStateConverter::OutputStateConverter(const std::string &replyName, const char *stateItem,
                                           QObject *parent)
    : AbstractConvertCommand(parent), m_header("RES_" + replyName + "{%n}"), m_stateItem(stateItem)
{
}

bool OutputStateConverter::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read(m_header)) {
        command.result = QVariant(int(-1));
        return false;
    }
    // Positive codes count as failure too: 3 gives state -1 and result 0, and later text is
    // ignored.
    if (reader.number(0) != 0) {
        command.itemMap.insert(m_stateItem, QVariant(int(-1)));
        command.result = QVariant(int(0));
        return true;
    }
    if (!reader.read("{%n}")) {
        command.result = QVariant(int(-1));
        return false;
    }
    // After the second read, number(0) is the state, no longer the code.
    command.itemMap.insert(m_stateItem, QVariant(qlonglong(reader.number(0))));
    command.result = QVariant(int(0));
    return true;
}
