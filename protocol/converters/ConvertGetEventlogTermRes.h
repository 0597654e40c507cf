#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_EVENTLOG_TERM": the event-log storage term in weeks.
class ConvertGetEventlogTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEventlogTermRes(QObject *parent = nullptr);
};
