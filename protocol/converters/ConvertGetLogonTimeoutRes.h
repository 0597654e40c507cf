#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_LOGON_TIMEOUT": the logon timeout.
class ConvertGetLogonTimeoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetLogonTimeoutRes(QObject *parent = nullptr);
};
