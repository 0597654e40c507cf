#pragma once

#include "AbstractConvertCommand.h"

// The reply to "LOGOUT_AGENT" is empty: every reply counts as read and
// changes nothing.
class ConvertLogoutAgentRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    explicit ConvertLogoutAgentRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
