#pragma once

#include "AbstractConvertCommand.h"

#include <string>

// Reads the state of a switchable output, "RES_<name>{%n}" and, only for the
// code 0, "{%n}" with the state. The result is 0 whenever the reply could be
// read: a failing UPS controller reaches the console as the state -1. An
// unreadable reply marks the result -1.
class OutputStateConverter : public AbstractConvertCommand
{
    Q_OBJECT
public:
    bool convert(std::string reply, CommandClass &command) override;

protected:
    OutputStateConverter(const std::string &replyName, const char *stateItem, QObject *parent);

private:
    const std::string m_header;
    const char *const m_stateItem;
};
