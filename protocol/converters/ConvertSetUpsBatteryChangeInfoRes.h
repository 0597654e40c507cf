#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_BATTERY_CHANGE_INFO": the result only.
class ConvertSetUpsBatteryChangeInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsBatteryChangeInfoRes(QObject *parent = nullptr);
};
