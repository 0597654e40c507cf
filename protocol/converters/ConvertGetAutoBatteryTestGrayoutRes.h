#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_AUTO_BATTERY_TEST_GRAYOUT": whether the automatic battery test setting
// can be changed.
class ConvertGetAutoBatteryTestGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetAutoBatteryTestGrayoutRes(QObject *parent = nullptr);
};
