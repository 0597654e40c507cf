#pragma once

#include "common/UpsScreenAction.h"

// Starts the self test of the chosen UPS. A refusal shows "999"; either way the
// screen is redrawn so its result field shows the outcome. True when the UPS
// started the test.
class ManualOperateExecSelfTestAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateExecSelfTestAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);
};
