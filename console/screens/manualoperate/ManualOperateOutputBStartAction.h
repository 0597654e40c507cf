#pragma once

#include "manualoperate/ManualOperateOutletAction.h"

// Starts the output of outlet B of the UPS chosen on the manual operation screen.
class ManualOperateOutputBStartAction : public ManualOperateOutletAction
{
    Q_OBJECT
public:
    explicit ManualOperateOutputBStartAction(QObject *parent = nullptr);
};
