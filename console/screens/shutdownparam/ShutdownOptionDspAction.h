#pragma once

#include "common/UpsScreenAction.h"

// "ACT_OPTION_SETTING_DSP": reads the agent's eighteen shutdown options and
// shows the option screen with them.
class ShutdownOptionDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ShutdownOptionDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
