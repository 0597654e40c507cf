#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "EXEC_USER_SHUTDOWN": the result only.
class ConvertExecUserShutdownRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertExecUserShutdownRes(QObject *parent = nullptr);
};
