#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_EVENTLOG_DEFAULT_TERM": the default event-log storage term in weeks.
class ConvertGetEventlogDefaultTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEventlogDefaultTermRes(QObject *parent = nullptr);
};
