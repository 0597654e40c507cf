#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_DATALOG_TERM": the data-log record term and the
// recording intervals on mains power and on battery.
class ConvertGetDatalogTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetDatalogTermRes(QObject *parent = nullptr);
};
