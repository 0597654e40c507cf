#pragma once

#include "common/UpsScreenAction.h"

// Writes the start-up settings the screen stored to the event's UPS, then
// shows the screen again with "Submitted", or with "999" when the UPS refused
// any of them. True when all three were taken.
class UpsStartupSettingApply : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsStartupSettingApply(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
