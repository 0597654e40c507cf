#pragma once

#include "upssetting/UpsSettingCancelAction.h"

// Cancel of the automatic battery test section.
class UpsSettingBatteryTestCancelAction : public UpsSettingCancelAction
{
    Q_OBJECT
public:
    using UpsSettingCancelAction::UpsSettingCancelAction;
};
