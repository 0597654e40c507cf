#pragma once

#include "upssetting/UpsSettingChoiceModel.h"

// The input sensitivity codes the selected UPS offers (role "sensitivity").
class UpsSettingSensitivityDataModel : public UpsSettingChoiceModel
{
    Q_OBJECT
public:
    explicit UpsSettingSensitivityDataModel(DataClassController *dataClasses,
                                            QObject *parent = nullptr)
        : UpsSettingChoiceModel(dataClasses, QByteArrayLiteral("sensitivity"), parent)
    {
    }
};
