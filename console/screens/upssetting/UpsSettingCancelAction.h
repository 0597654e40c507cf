#pragma once

#include "common/UpsScreenAction.h"

// Cancels the edits of one section of the UPS setting screen: the screen is
// shown again with "Canceled" and refills the section from what the agent
// last reported. Nothing is sent to the agent.
class UpsSettingCancelAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsSettingCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
