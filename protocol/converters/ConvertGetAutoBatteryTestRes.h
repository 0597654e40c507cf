#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_AUTO_BATTERY_TEST": the automatic battery test setting.
class ConvertGetAutoBatteryTestRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetAutoBatteryTestRes(QObject *parent = nullptr);
};
