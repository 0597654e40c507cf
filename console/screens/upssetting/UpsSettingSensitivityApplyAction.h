#pragma once

#include "upssetting/UpsSettingApplyAction.h"

// Submits the output voltage and input sensitivity of the selected UPS.
class UpsSettingSensitivityApplyAction : public UpsSettingApplyAction
{
    Q_OBJECT
public:
    explicit UpsSettingSensitivityApplyAction(QObject *parent = nullptr);
};
