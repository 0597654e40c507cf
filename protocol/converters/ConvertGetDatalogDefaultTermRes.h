#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_DATALOG_DEFAULT_TERM": the defaults of the data-log record
// term and recording intervals.
class ConvertGetDatalogDefaultTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetDatalogDefaultTermRes(QObject *parent = nullptr);
};
