#pragma once

#include "manualoperate/ManualOperateOutletAction.h"

// Stops the output of outlet B of the UPS chosen on the manual operation screen.
class ManualOperateOutputBStopAction : public ManualOperateOutletAction
{
    Q_OBJECT
public:
    explicit ManualOperateOutputBStopAction(QObject *parent = nullptr);
};
