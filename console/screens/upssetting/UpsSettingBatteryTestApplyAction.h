#pragma once

#include "upssetting/UpsSettingApplyAction.h"

// Submits the automatic battery test of the selected UPS.
class UpsSettingBatteryTestApplyAction : public UpsSettingApplyAction
{
    Q_OBJECT
public:
    explicit UpsSettingBatteryTestApplyAction(QObject *parent = nullptr);
};
