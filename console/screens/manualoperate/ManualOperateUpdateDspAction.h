#pragma once

#include "common/UpsScreenAction.h"

// The manual operation screen's periodic refresh: the self-test result of the
// chosen UPS and the UPS list, then the redraw.
class ManualOperateUpdateDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateUpdateDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);
};
