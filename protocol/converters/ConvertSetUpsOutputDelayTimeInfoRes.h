#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_OUTPUT_DELAY_TIME_INFO": the result only.
class ConvertSetUpsOutputDelayTimeInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsOutputDelayTimeInfoRes(QObject *parent = nullptr);
};
