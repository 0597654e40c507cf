#pragma once

#include "upssetting/UpsSettingChoiceModel.h"

// The output voltages the selected UPS offers (role "voltage", volts).
class UpsSettingVoltageDataModel : public UpsSettingChoiceModel
{
    Q_OBJECT
public:
    explicit UpsSettingVoltageDataModel(DataClassController *dataClasses, QObject *parent = nullptr)
        : UpsSettingChoiceModel(dataClasses, QByteArrayLiteral("voltage"), parent)
    {
    }
};
