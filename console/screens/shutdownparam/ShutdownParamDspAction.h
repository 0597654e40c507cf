#pragma once

#include "shutdownparam/ShutdownParamAction.h"

// "ACT_SHUTDOWN_PARAMETER_SETTING_DSP": reads the agent's shutdown parameters
// (the data text names a preset: empty or "0" the current values, "1"
// standard, "2" longer, "3" shorter) with what the chosen UPS allows, then
// shows the screen the event names and has it take the values. True when
// the screen was shown.
class ShutdownParamDspAction : public ShutdownParamAction
{
    Q_OBJECT
public:
    explicit ShutdownParamDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;

private:
    bool readParameters(int parameterSet, const QString &upsNumber);
    bool readMaxBackupTime(const QString &upsNumber);
    static void clearWhenRefused(CommandClass *command);
};
