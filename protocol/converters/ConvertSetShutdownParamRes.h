#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SHUTDOWN_PARAM": the result only.
class ConvertSetShutdownParamRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetShutdownParamRes(QObject *parent = nullptr);
};
