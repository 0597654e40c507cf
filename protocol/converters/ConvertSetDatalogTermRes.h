#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_DATALOG_TERM": the result only.
class ConvertSetDatalogTermRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetDatalogTermRes(QObject *parent = nullptr);
};
