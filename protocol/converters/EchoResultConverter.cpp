/*
 * Copies one reply number into both the result and a named item; a nonzero number still returns
 * true.
 */
#include "EchoResultConverter.h"

#include "CommandClass.h"
#include "ReplyReader.h"

// Only the pointer echoItem is kept, so the text must outlive the converter, as a string literal
// does.
EchoResultConverter::EchoResultConverter(const std::string &replyName, const char *echoItem,
                                         QObject *parent)
    : AbstractConvertCommand(parent), m_header("RES_" + replyName + "{%n}"), m_echoItem(echoItem)
{
}

bool EchoResultConverter::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read(m_header)) {
        command.result = QVariant(int(-1));
        return false;
    }
    const QVariant code(qlonglong(reader.number(0)));
    command.result = code;
    command.itemMap.insert(m_echoItem, code);
    return true;
}
