#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_BATTERY_TEST": the result only.
class ConvertSetUpsBatteryTestRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsBatteryTestRes(QObject *parent = nullptr);
};
