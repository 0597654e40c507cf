#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SHUTDOWN_OPTION": the result only.
class ConvertSetShutdownOptionRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetShutdownOptionRes(QObject *parent = nullptr);
};
