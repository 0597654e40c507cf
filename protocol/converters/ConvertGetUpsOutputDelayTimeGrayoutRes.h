#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT": which output delays are greyed out.
class ConvertGetUpsOutputDelayTimeGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsOutputDelayTimeGrayoutRes(QObject *parent = nullptr);
};
