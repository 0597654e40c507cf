#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "LOGIN_AGENT": the user name of the account that logged
// on. The password field of the reply is read but never passed on: the item
// of the password always goes back to the console empty.
class ConvertLoginAgentRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertLoginAgentRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
