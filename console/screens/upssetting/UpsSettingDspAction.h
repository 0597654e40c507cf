#pragma once

#include "common/UpsScreenAction.h"

// Opens the UPS setting screen once the UPS list is read; the settings of a UPS
// are read when the screen selects one.
class UpsSettingDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsSettingDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
