#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SHUTDOWN_PARAM": the twelve shutdown parameters (the quoted UPS index
// behind them must be there but is not stored).
class ConvertGetShutdownParamRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetShutdownParamRes(QObject *parent = nullptr);
};
