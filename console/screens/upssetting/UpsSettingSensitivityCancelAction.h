#pragma once

#include "upssetting/UpsSettingCancelAction.h"

// Cancel of the output voltage and input sensitivity section.
class UpsSettingSensitivityCancelAction : public UpsSettingCancelAction
{
    Q_OBJECT
public:
    using UpsSettingCancelAction::UpsSettingCancelAction;
};
