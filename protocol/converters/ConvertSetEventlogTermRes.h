#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_EVENTLOG_TERM": the result only.
class ConvertSetEventlogTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetEventlogTermRes(QObject *parent = nullptr);
};
