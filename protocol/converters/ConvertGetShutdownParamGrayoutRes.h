#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SHUTDOWN_PARAM_GRAYOUT": which shutdown parameters are greyed out.
class ConvertGetShutdownParamGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetShutdownParamGrayoutRes(QObject *parent = nullptr);
};
