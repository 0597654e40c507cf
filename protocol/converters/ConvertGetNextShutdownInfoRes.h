#pragma once

#include "AbstractConvertCommand.h"

// Reads the reply to "GET_NEXT_SHUTDOWN_INFO": nothing behind the result (no
// shutdown scheduled), the next shutdown with the start-up after it, or the
// shutdown alone. Each date-time is given as "yyyy-MM-dd hh:mm" as sent,
// a missing one as "".
class ConvertGetNextShutdownInfoRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    explicit ConvertGetNextShutdownInfoRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
