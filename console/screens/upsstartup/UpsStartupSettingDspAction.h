#pragma once

#include "common/UpsScreenAction.h"

// Shows the UPS start-up settings screen with what the last reading left;
// the screen reads its UPS itself once shown.
class UpsStartupSettingDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsStartupSettingDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
