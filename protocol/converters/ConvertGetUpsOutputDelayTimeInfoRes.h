#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_OUTPUT_DELAY_TIME_INFO": the output delay settings.
class ConvertGetUpsOutputDelayTimeInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsOutputDelayTimeInfoRes(QObject *parent = nullptr);
};
