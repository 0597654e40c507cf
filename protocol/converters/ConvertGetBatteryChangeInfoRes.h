#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_BATTERY_CHANGE_INFO": the start of use and the battery replacement dates,
// "yyyyMMdd" given as "yyyy-MM-dd" ("" for no date).
class ConvertGetBatteryChangeInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetBatteryChangeInfoRes(QObject *parent = nullptr);
};
