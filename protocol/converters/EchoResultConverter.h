#pragma once

#include "AbstractConvertCommand.h"

#include <string>

// Reads a result-only reply "RES_<name>{%n}" whose code the console also
// reads as an item: the code becomes the result and that item. An unreadable
// reply marks the result -1 and writes no item.
class EchoResultConverter : public AbstractConvertCommand
{
    Q_OBJECT
public:
    bool convert(std::string reply, CommandClass &command) override;

protected:
    EchoResultConverter(const std::string &replyName, const char *echoItem, QObject *parent);

private:
    const std::string m_header;
    const char *const m_echoItem;
};
