#pragma once

#include "manualoperate/ManualOperateOutletAction.h"

// Stops the output of outlet C of the UPS chosen on the manual operation screen.
class ManualOperateOutputCStopAction : public ManualOperateOutletAction
{
    Q_OBJECT
public:
    explicit ManualOperateOutputCStopAction(QObject *parent = nullptr);
};
