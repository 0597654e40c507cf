#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_BATTERY_INFO": two "yyyyMMdd" dates given as
// "yyyy-MM-dd", or "--------" for a text that is no date.
class ConvertGetBatteryInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetBatteryInfoRes(QObject *parent = nullptr);
};
