#pragma once

#include "upssetting/UpsSettingCancelAction.h"

// Cancel of the battery date section.
class UpsSettingBatteryChangeDateCancelAction : public UpsSettingCancelAction
{
    Q_OBJECT
public:
    using UpsSettingCancelAction::UpsSettingCancelAction;
};
