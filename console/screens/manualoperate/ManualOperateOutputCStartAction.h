#pragma once

#include "manualoperate/ManualOperateOutletAction.h"

// Starts the output of outlet C of the UPS chosen on the manual operation screen.
class ManualOperateOutputCStartAction : public ManualOperateOutletAction
{
    Q_OBJECT
public:
    explicit ManualOperateOutputCStartAction(QObject *parent = nullptr);
};
